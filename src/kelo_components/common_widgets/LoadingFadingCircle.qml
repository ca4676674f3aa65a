import QtQuick
import Kelo.Components

// Twelve dots round a circle; each fades in and out a twelfth of a cycle after the one
// before it, so the brightest dot walks round the circle once per cycle.
FadingDots {
    id: root

    property real size: 50
    property int cycleDuration: 1200

    color: Theme.colors.iconsColor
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
}
