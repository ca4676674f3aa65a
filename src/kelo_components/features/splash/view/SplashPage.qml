import QtQuick
import Kelo.Components

// Shown until the host has sent its configuration; it never navigates by itself.
Rectangle {
    color: Theme.background

    LoadingFadingCircle {
        anchors.centerIn: parent
        size: 80
        color: "#F05449"
        cycleDuration: 1200
    }

    PoweredByBottom {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        showShadow: false
    }
}
