import QtQuick
import QtQuick.Shapes
import Kelo.Components

// One exercise of the prescriptions list: a rounded square picture, cropped to fill it,
// and the exercise's name under it. The picture and the name open the exercise alike.
Item {
    id: root

    signal tap()

    property string title
    property string imageUrl
    // What the tile stands on. The picture's corners are rounded by painting over them in
    // this colour: a mask would need shader effects, which not every renderer has.
    property color surfaceColor: Theme.colorOr(Theme.colors.prescriptionsBackground, "white")
    readonly property real tileSize: 150
    readonly property real radius: Theme.mediumRadius

    implicitWidth: tileSize
    implicitHeight: name.y + name.height
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.tap()

    Item {
        id: tile

        width: root.tileSize
        height: root.tileSize

        CachedImage {
            anchors.fill: parent
            imageUrl: root.imageUrl
            fit: Image.PreserveAspectCrop
        }

        Shape {
            anchors.fill: parent
            antialiasing: true

            ShapePath {
                readonly property real r: root.radius
                readonly property real w: tile.width
                readonly property real h: tile.height

                strokeColor: "transparent"
                fillColor: root.surfaceColor

                PathMove { x: 0; y: 0 }
                PathLine { x: 0; y: root.radius }
                PathArc { x: root.radius; y: 0; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: 0; y: 0 }

                PathMove { x: tile.width; y: 0 }
                PathLine { x: tile.width - root.radius; y: 0 }
                PathArc { x: tile.width; y: root.radius; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: tile.width; y: 0 }

                PathMove { x: tile.width; y: tile.height }
                PathLine { x: tile.width; y: tile.height - root.radius }
                PathArc { x: tile.width - root.radius; y: tile.height; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: tile.width; y: tile.height }

                PathMove { x: 0; y: tile.height }
                PathLine { x: root.radius; y: tile.height }
                PathArc { x: 0; y: tile.height - root.radius; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: 0; y: tile.height }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: "black"
            opacity: tapArea.pressed ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    KeloText {
        id: name

        y: root.tileSize + 8
        width: root.tileSize
        // Two lines are always kept, so the tiles of a row line up and read left to right.
        height: 2 * lineHeight
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(fontInfo.lineSpacing)
        text: root.title
        font: Theme.text.titleSmall
        color: Theme.colors.keloBlack
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight

        FontMetrics {
            id: fontInfo
            font: name.font
        }
    }

    MouseArea {
        id: tapArea

        width: root.tileSize
        height: root.height
        onClicked: root.tap()
    }
}
