import QtQuick
import QtTest
import Kelo.Components

Item {
    id: scene
    width: 390
    height: 844

    property var taps: []
    property bool secondEnabled: true

    ExpandedTileList {
        id: list
        width: parent.width
        itemCount: 3
        itemBuilder: ExpandedTile {
            enabled: index !== 1 || scene.secondEnabled
            title: Text { text: "Question " + index; height: 30 }
            content: Rectangle { objectName: "content"; implicitHeight: 100; color: "#EAF9F6" }
        }
    }

    ExpandedTile {
        id: single
        y: 600
        width: parent.width
        controller: ExpandedTileController {}
        theme: ExpandedTileThemeData {
            headerPadding: 10
            titlePadding: ({ left: 6, top: 2, right: 0, bottom: 2 })
            contentPadding: 12
        }
        title: Text { text: "Alone"; height: 20 }
        trailing: Rectangle { implicitWidth: 24; implicitHeight: 24 }
        content: Rectangle { implicitHeight: 40 }
        onTap: scene.taps.push(controller.isExpanded)
    }

    TestCase {
        name: "ExpandedTile"
        when: windowShown

        function tile(i) {
            return list.itemAtIndex(i).tile
        }

        function tapHeader(t) {
            mouseClick(t, t.width / 2, 4 + 10)
        }

        function openStates() {
            return [0, 1, 2].map(i => tile(i).isExpanded)
        }

        function init() {
            for (let i = 0; i < 3; ++i)
                list.listState.controller(i).collapse()
            for (let i = 0; i < 3; ++i)
                list.listState.tileToggled(i)
            single.controller.collapse()
            scene.taps = []
            scene.secondEnabled = true
            wait(250)
        }

        function test_opening_a_tile_folds_the_open_one_and_pressing_the_open_one_folds_it() {
            tapHeader(tile(0))
            compare(openStates(), [true, false, false])
            tapHeader(tile(1))
            compare(openStates(), [false, true, false])
            compare(list.listState.openedIndexes, [1])
            tapHeader(tile(1))
            compare(openStates(), [false, false, false])
            compare(list.listState.openedIndexes, [])
        }

        function test_a_disabled_tile_neither_opens_nor_changes_which_tile_is_open() {
            tapHeader(tile(0))
            scene.secondEnabled = false
            tapHeader(tile(1))
            compare(openStates(), [true, false, false])
            compare(list.listState.openedIndexes, [0])
        }

        function test_the_tile_toggles_before_its_tap_action_runs() {
            mouseClick(single, single.width / 2, 20)
            mouseClick(single, single.width / 2, 20)
            compare(scene.taps, [true, false])
        }

        function test_the_card_grows_by_the_padded_content_when_open_and_the_list_with_it() {
            // Header: the title (20 + 2 + 2) against the trailing view (24), padded 10 above and below.
            const folded = 4 + 44 + 4
            compare(single.height, folded)
            const listFolded = list.height
            compare(listFolded, tile(0).height * 3)
            mouseClick(single, single.width / 2, 20)
            tryCompare(single, "height", folded + 12 + 40 + 12)
            tapHeader(tile(2))
            tryCompare(list, "height", listFolded + 100 + 16 + 16)
            mouseClick(single, single.width / 2, 20)
            tryCompare(single, "height", folded)
        }

        function test_header_parts_sit_inside_their_insets() {
            const title = findChildText(single, "Alone")
            const inTile = title.mapToItem(single, 0, 0)
            // Card 16 in, header inset 10, title inset 6.
            compare(inTile.x, 16 + 10 + 6)
            compare(inTile.y, 4 + 10 + 2)
        }

        function test_the_content_takes_the_card_width_less_its_inset() {
            tapHeader(tile(0))
            const content = findChild(tile(0), "content")
            tryCompare(content, "width", list.width - 32 - 32)
        }

        function findChildText(item, text) {
            if (item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChildText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
    }
}
