import QtQuick
import Kelo.Components

// Stands in for a clip that is missing or cannot be played.
Rectangle {
    id: root

    implicitWidth: 300
    implicitHeight: 200
    radius: Theme.smallRadius
    color: Theme.colors.keloBeige
    Accessible.role: Accessible.Graphic
    Accessible.name: "No video found for this exercise"

    Image {
        anchors.centerIn: parent
        height: Math.min(85, root.height)
        width: implicitHeight > 0 ? implicitWidth * height / implicitHeight : height
        source: Theme.asset("assets/empty_video.svg")
        // Rendered from the height alone: the width comes from the picture's own shape,
        // and a width that fed back into the rendering would never settle.
        sourceSize.height: height * 3
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    // Read out as the picture's own name.
    Text {
        anchors.centerIn: parent
        width: root.width - 32
        text: "No video found for this exercise"
        font: Theme.text.titleSmall
        color: Theme.textColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
