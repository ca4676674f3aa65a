import QtQuick
import Kelo.Components

// A card whose header unfolds the content below it. Whether it is open is the
// controller's; a tap on the header (while enabled) toggles the controller and then
// emits tap().
//
//     ExpandedTile {
//         controller: ExpandedTileController {}
//         title: Text { text: "Equipment" }
//         content: Column { ... }
//     }
Item {
    id: root

    // Set by an ExpandedTileList to the tile's place in it.
    property int index: -1
    property Component title
    property Component trailing
    property Component content
    property ExpandedTileThemeData theme: ExpandedTileThemeData {}
    property ExpandedTileController controller: null
    readonly property bool isExpanded: controller ? controller.isExpanded : false

    signal tap()

    implicitWidth: parent ? parent.width : 390
    implicitHeight: card.height + 8
    Accessible.ignored: true

    StandardShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        cornerRadius: 20
        offsetX: root.isExpanded ? 4 : 2
        offsetY: root.isExpanded ? 6 : 3
        blur: root.isExpanded ? 12 : 6
    }

    ExpandablePress {
        id: press
        pressed: tapArea.pressed
    }

    Item {
        id: card
        x: 16
        y: 4
        width: Math.max(0, root.width - 32)
        height: header.height + body.height

        // The header is square below only while content hangs under it.
        ExpandableSurface {
            id: header
            width: card.width
            height: Math.max(titleSlot.implicitHeight, trailingSlot.implicitHeight)
                    + root.theme.side(root.theme.headerPadding, "top")
                    + root.theme.side(root.theme.headerPadding, "bottom")
            color: root.theme.headerColor
            radius: 20
            roundBottom: body.height <= 0
            pressLevel: press.level
            Accessible.role: Accessible.Button
            Accessible.name: titleLoader.item ? (titleLoader.item.Accessible.name || titleLoader.item.text || "") : ""
            Accessible.onPressAction: tapArea.activate()

            MouseArea {
                id: tapArea
                anchors.fill: parent
                enabled: root.enabled && root.controller !== null

                function activate() {
                    if (!enabled)
                        return
                    root.controller.toggle()
                    root.tap()
                }

                onClicked: activate()
            }

            Item {
                id: titleSlot
                x: root.theme.side(root.theme.headerPadding, "left")
                width: header.width - x - root.theme.side(root.theme.headerPadding, "right") - trailingSlot.width
                height: implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (root.theme.side(root.theme.headerPadding, "top")
                                               - root.theme.side(root.theme.headerPadding, "bottom")) / 2
                implicitHeight: titleLoader.implicitHeight + root.theme.side(root.theme.titlePadding, "top")
                                + root.theme.side(root.theme.titlePadding, "bottom")

                Loader {
                    id: titleLoader
                    x: root.theme.side(root.theme.titlePadding, "left")
                    y: root.theme.side(root.theme.titlePadding, "top")
                    width: Math.max(0, titleSlot.width - x - root.theme.side(root.theme.titlePadding, "right"))
                    sourceComponent: root.title
                }
            }

            Item {
                id: trailingSlot
                anchors.right: parent.right
                anchors.rightMargin: root.theme.side(root.theme.headerPadding, "right")
                anchors.verticalCenter: titleSlot.verticalCenter
                width: trailingLoader.item ? trailingLoader.implicitWidth + 8 : 0
                implicitHeight: trailingLoader.implicitHeight
                height: implicitHeight

                Loader {
                    id: trailingLoader
                    x: 4
                    sourceComponent: root.trailing
                }
            }
        }

        // The content slides out from under the header; its background follows the
        // visible height so the card keeps its rounded lower corners all the way.
        Item {
            id: body
            y: header.height
            width: card.width
            height: root.isExpanded ? contentHeight : 0
            clip: true
            visible: height > 0

            readonly property real contentHeight: contentLoader.item
                                                  ? contentLoader.implicitHeight
                                                    + root.theme.side(root.theme.contentPadding, "top")
                                                    + root.theme.side(root.theme.contentPadding, "bottom")
                                                  : 0

            Behavior on height {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
                }
            }

            ExpandableSurface {
                width: body.width
                height: body.height
                color: root.theme.contentBackgroundColor
                radius: 20
                roundTop: false
            }

            Loader {
                id: contentLoader
                x: root.theme.side(root.theme.contentPadding, "left")
                y: root.theme.side(root.theme.contentPadding, "top")
                width: Math.max(0, body.width - x - root.theme.side(root.theme.contentPadding, "right"))
                // Kept while folding so the content slides away instead of vanishing.
                active: root.isExpanded || body.height > 0
                sourceComponent: root.content
            }
        }
    }
}
