import QtQuick
import QtTest
import Kelo.Components

Item {
    id: scene
    width: 390
    height: 844

    property var calls: []

    KeloExpansionPanelList {
        id: panels
        width: parent.width
        expansionCallback: (index, isExpanded) => scene.calls.push([index, isExpanded])

        KeloExpansionPanelRadio {
            value: 10
            canTapOnHeader: true
            headerBuilder: Text { text: "First"; property bool isExpanded }
            body: Rectangle { implicitHeight: 120 }
        }
        KeloExpansionPanelRadio {
            value: 20
            canTapOnHeader: true
            headerBuilder: Text { text: "Second" }
            body: Rectangle { implicitHeight: 120 }
        }
        KeloExpansionPanelRadio {
            value: 30
            canTapOnHeader: false
            headerBuilder: Text { text: "Third" }
            body: Rectangle { implicitHeight: 120 }
        }
    }

    KeloExpandIcon {
        id: mark
        y: 700
    }

    TestCase {
        name: "KeloExpansionPanelList"
        when: windowShown

        function card(i) {
            return findChild(panels, "panel" + i).card
        }

        function cardTop(i) {
            return card(i).mapToItem(panels, 0, 0).y
        }

        function tapHeader(i) {
            mouseClick(card(i), card(i).width / 2, 20)
        }

        function gapsBetweenNeighbours() {
            const gaps = []
            for (let i = 1; i < 3; ++i)
                gaps.push(cardTop(i) - (cardTop(i - 1) + card(i - 1).height))
            return gaps
        }

        // The column places its panels when it next polishes, a moment after they resize.
        function settledGaps() {
            tryVerify(() => !isPolishScheduled(panels.children[0]), 1000)
            return gapsBetweenNeighbours()
        }

        function init() {
            if (panels.currentOpenValue !== undefined)
                panels.press([10, 20, 30].indexOf(panels.currentOpenValue))
            wait(250)
            scene.calls = []
        }

        function test_pressing_a_folded_panel_reports_the_open_one_closing_first() {
            tapHeader(0)
            compare(scene.calls, [[0, true]])
            tapHeader(1)
            compare(scene.calls, [[0, true], [0, false], [1, true]])
            verify(!panels.isOpen(0))
            verify(panels.isOpen(1))
        }

        function test_pressing_the_open_panel_folds_it_and_leaves_none_open() {
            tapHeader(1)
            tapHeader(1)
            compare(scene.calls, [[1, true], [1, false]])
            compare(panels.currentOpenValue, undefined)
        }

        function test_a_header_that_cannot_be_tapped_does_not_react_and_its_mark_is_labelled() {
            tapHeader(2)
            compare(scene.calls, [])
            verify(!panels.isOpen(2))
            const label = findChild(card(2), "panelMark")
            compare(label.Accessible.name, "Expand")
            panels.press(2)
            compare(label.Accessible.name, "Collapse")
        }

        function test_neighbouring_panels_are_one_gap_apart_folded_and_open() {
            const header = card(0).height
            compare(settledGaps(), [8, 8])
            compare(panels.height, 3 * header + 2 * 8)
            tapHeader(1)
            tryCompare(card(1), "height", header + 120)
            compare(settledGaps(), [8, 8])
            compare(panels.height, 3 * header + 120 + 2 * 8)
            tapHeader(0)
            tryCompare(card(0), "height", header + 120)
            tryCompare(card(1), "height", header)
            compare(settledGaps(), [8, 8])
            verify(cardTop(0) === 0, "no gap before the first panel")
        }

        function test_the_header_passes_its_open_state_and_is_at_least_48_high() {
            tapHeader(0)
            verify(card(0).height >= 48)
            compare(findChild(card(0), "panelHeader").item.isExpanded, true)
            tapHeader(0)
            compare(findChild(card(0), "panelHeader").item.isExpanded, false)
        }

        function test_the_mark_is_35_across_with_its_insets() {
            compare(mark.implicitWidth, 35 + 16 + 16)
            compare(mark.implicitHeight, 35 + 24 + 24)
        }
    }
}
