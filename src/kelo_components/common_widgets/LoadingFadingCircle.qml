import QtQuick
import Kelo.Components

// Twelve dots round a circle; each fades in and out a twelfth of a cycle after the one
// before it, so the brightest dot walks round the circle once per cycle.
Item {
    id: root

    property real size: 50
    property color color: Theme.colors.iconsColor
    property int cycleDuration: 1200
    property real phase: 0

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: root.cycleDuration
        loops: Animation.Infinite
        running: root.visible
    }

    Repeater {
        model: 12

        Item {
            id: spoke

            required property int index

            width: root.size
            height: root.size
            rotation: index * 30

            Rectangle {
                width: root.size * 0.15
                height: width
                radius: width / 2
                x: (root.size - width) / 2
                color: root.color
                opacity: (Math.sin((root.phase - spoke.index / 12) * 2 * Math.PI) + 1) / 2
            }
        }
    }
}
