import QtQuick
import QtQuick.Shapes

// A tick drawn as a stroke, scaled to the item.
Shape {
    id: root

    property color color: "white"
    property real strokeWidth: Math.max(1.5, width / 9)

    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true
    Accessible.ignored: true

    ShapePath {
        strokeColor: root.color
        strokeWidth: root.strokeWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        startX: root.width * 0.2
        startY: root.height * 0.53
        PathLine { x: root.width * 0.41; y: root.height * 0.73 }
        PathLine { x: root.width * 0.8; y: root.height * 0.3 }
    }
}
