import QtQuick
import QtQuick.Shapes
import Kelo.Components

// The score ring: a full track in navy at 10 % and, over it, an arc from the top filled
// clockwise to `progress` (0 to 1). The fill grows from empty when the ring first shows
// and follows changes over `duration`, easing out; size and stroke follow too.
Item {
    id: root

    property real progress: 0
    property real strokeWidth: 36
    property color color: Theme.colors.keloNavy
    property int duration: 500

    // What is drawn now; trails `progress` by the animation.
    property real shownProgress: 0

    Behavior on shownProgress { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
    Component.onCompleted: shownProgress = Qt.binding(() => root.progress)

    readonly property real radius: Math.max(0, (Math.min(width, height) - strokeWidth) / 2)

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            fillColor: "transparent"
            strokeColor: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.1)
            strokeWidth: root.strokeWidth
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            fillColor: "transparent"
            strokeColor: root.shownProgress > 0 ? root.color : "transparent"
            strokeWidth: root.strokeWidth
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, root.shownProgress))
            }
        }
    }
}
