import QtQuick
import Kelo.Components

// Stands where a clip will play until its player is ready: a rounded box under the loading
// shine, its highlight sweeping across from grey 300 to grey 100.
Rectangle {
    id: root

    property color baseColor: "#E0E0E0"
    property color highlightColor: "#F5F5F5"
    property real progress: 0

    readonly property real band: 0.3

    implicitWidth: 300
    implicitHeight: 300
    radius: Theme.smallRadius
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.baseColor }
        GradientStop { position: Math.min(1, Math.max(0, root.progress - root.band)); color: root.baseColor }
        GradientStop { position: Math.min(1, Math.max(0, root.progress)); color: root.highlightColor }
        GradientStop { position: Math.min(1, Math.max(0, root.progress + root.band)); color: root.baseColor }
        GradientStop { position: 1; color: root.baseColor }
    }

    NumberAnimation on progress {
        from: -root.band
        to: 1 + root.band
        duration: 1500
        loops: Animation.Infinite
        running: root.visible
    }
}
