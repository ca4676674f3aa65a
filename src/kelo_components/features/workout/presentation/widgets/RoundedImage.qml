import QtQuick
import Kelo.Components

// A cached network image with rounded corners, cropped to fill its box, standing on
// `surfaceColor`.
Item {
    id: root

    property string imageUrl
    property real radius: Theme.mediumRadius
    property color surfaceColor: "white"

    implicitWidth: 150
    implicitHeight: 150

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
}
