import QtQuick
import Kelo.Components

// The starting page needs an id the host did not send; only the host can move on.
Rectangle {
    color: Theme.background

    KeloText {
        anchors.centerIn: parent
        width: parent.width - 48
        text: "apiKey & userId params are required"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font: Theme.text.bodyLarge
        color: Theme.textColor
    }
}
