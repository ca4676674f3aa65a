import QtQuick
import QtQuick.Shapes
import Kelo.Components

// A cached network image with rounded corners, cropped to fill its box. The corners are
// painted over in the colour the image stands on: a mask would need shader effects,
// which not every renderer has.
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

    Shape {
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            strokeColor: "transparent"
            fillColor: root.surfaceColor

            PathMove { x: 0; y: 0 }
            PathLine { x: 0; y: root.radius }
            PathArc { x: root.radius; y: 0; radiusX: root.radius; radiusY: root.radius }
            PathLine { x: 0; y: 0 }

            PathMove { x: root.width; y: 0 }
            PathLine { x: root.width - root.radius; y: 0 }
            PathArc { x: root.width; y: root.radius; radiusX: root.radius; radiusY: root.radius }
            PathLine { x: root.width; y: 0 }

            PathMove { x: root.width; y: root.height }
            PathLine { x: root.width; y: root.height - root.radius }
            PathArc { x: root.width - root.radius; y: root.height; radiusX: root.radius; radiusY: root.radius }
            PathLine { x: root.width; y: root.height }

            PathMove { x: 0; y: root.height }
            PathLine { x: root.radius; y: root.height }
            PathArc { x: 0; y: root.height - root.radius; radiusX: root.radius; radiusY: root.radius }
            PathLine { x: 0; y: root.height }
        }
    }
}
