import QtQuick
import QtQuick.Shapes
import Kelo.Components

// The open or folded mark of an expansion panel: a downward chevron while folded, a tick
// once open. It only shows the state; it never reacts to taps.
Item {
    id: root

    property bool isExpanded: false
    property real size: 35
    // One number for every side, or an object with left, top, right and bottom.
    property var padding: ({ left: 16, top: 24, right: 16, bottom: 24 })
    property color color: Theme.colors.iconsColor
    property color expandedColor: Theme.colors.successState

    readonly property real leftPadding: typeof padding === "number" ? padding : (padding?.left ?? 0)
    readonly property real topPadding: typeof padding === "number" ? padding : (padding?.top ?? 0)
    readonly property real rightPadding: typeof padding === "number" ? padding : (padding?.right ?? 0)
    readonly property real bottomPadding: typeof padding === "number" ? padding : (padding?.bottom ?? 0)

    implicitWidth: size + leftPadding + rightPadding
    implicitHeight: size + topPadding + bottomPadding

    Item {
        id: glyphs
        x: root.leftPadding
        y: root.topPadding
        width: root.size
        height: root.size

        Shape {
            id: chevron
            anchors.fill: parent
            opacity: root.isExpanded ? 0 : 1
            rotation: root.isExpanded ? 180 : 0
            layer.enabled: true
            layer.samples: 4
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            ShapePath {
                strokeColor: root.color
                strokeWidth: Math.max(2, root.size / 12)
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: root.size * 0.25; startY: root.size * 0.375
                PathLine { x: root.size * 0.5; y: root.size * 0.625 }
                PathLine { x: root.size * 0.75; y: root.size * 0.375 }
            }
        }

        Shape {
            id: tick
            anchors.fill: parent
            opacity: root.isExpanded ? 1 : 0
            scale: root.isExpanded ? 1 : 0.6
            layer.enabled: true
            layer.samples: 4
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutBack } }

            ShapePath {
                strokeColor: root.expandedColor
                strokeWidth: Math.max(2.5, root.size / 10)
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: root.size * 0.2; startY: root.size * 0.52
                PathLine { x: root.size * 0.42; y: root.size * 0.72 }
                PathLine { x: root.size * 0.8; y: root.size * 0.3 }
            }
        }
    }
}
