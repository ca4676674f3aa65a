import QtQuick
import Kelo.Components

// One exercise of the prescriptions list: a rounded square picture, cropped to fill it,
// and the exercise's name under it. The picture and the name open the exercise alike.
Item {
    id: root

    signal tap()

    property string title
    property string imageUrl
    // What the tile stands on, and the colour its picture's corners are painted over in.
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

        CornerMask {
            anchors.fill: parent
            radius: root.radius
            color: root.surfaceColor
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
