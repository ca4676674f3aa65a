import QtQuick
import Kelo.Components

// Stands in for an image the record does not have.
Rectangle {
    id: root

    implicitWidth: 150
    implicitHeight: 100
    radius: Theme.smallRadius
    color: Theme.colors.keloBeige
    Accessible.role: Accessible.Graphic
    Accessible.name: "No image found"

    Image {
        anchors.fill: parent
        anchors.margins: 8
        source: Theme.asset("assets/empty_video.svg")
        sourceSize: Qt.size(Math.max(1, width) * 2, Math.max(1, height) * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
        // Faint, so the text over it stays readable.
        opacity: 0.3
    }

    // Read out as the picture's own name.
    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        text: "No image found"
        font: Theme.text.titleSmall
        color: Theme.textColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
