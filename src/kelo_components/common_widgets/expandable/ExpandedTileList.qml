import QtQuick
import Kelo.Components

// A list of ExpandedTile where opening a tile folds the one that was open (with
// maxOpened 1). It is as high as its tiles unless given a height, and then scrolls.
//
//     ExpandedTileList {
//         itemCount: questions.length
//         itemBuilder: ExpandedTile {
//             title: Text { text: questions[index].type }
//             content: ...
//         }
//     }
//
// itemBuilder makes tile i with its index and controller already set; the list then
// sets the controller again (the tile's state belongs to the list) and reacts to taps.
ListView {
    id: root

    property int itemCount: 0
    property Component itemBuilder
    property int maxOpened: 1
    readonly property alias listState: tiles

    implicitWidth: parent ? parent.width : 390
    implicitHeight: contentHeight
    model: itemCount
    boundsBehavior: Flickable.StopAtBounds
    // Every tile stays built: the list is short, and a tile's height must be known to
    // size a list that takes only the height it needs.
    cacheBuffer: 100000
    reuseItems: false

    ExpandedTileListState {
        id: tiles
        itemCount: root.itemCount
        maxOpened: root.maxOpened
    }

    delegate: Item {
        id: slot

        required property int index
        property ExpandedTile tile: null

        width: ListView.view ? ListView.view.width : 0
        height: tile ? tile.height : 0

        function onTileTapped() {
            tiles.tileToggled(slot.index)
        }

        Component.onCompleted: {
            if (!root.itemBuilder)
                return
            const controller = tiles.controller(index)
            tile = root.itemBuilder.createObject(slot, { index: index, controller: controller, width: slot.width })
            if (!tile)
                return
            tile.controller = controller
            tile.width = Qt.binding(() => slot.width)
            tile.tap.connect(slot.onTileTapped)
        }
    }
}
