import QtQuick
import Kelo.Components

// What the list shows before any exercise has been prescribed.
Column {
    spacing: 12

    KeloText {
        heading: true
        width: parent.width
        text: "You won't have any prescriptions… yet!"
        font: Theme.text.headlineSmall
        color: Theme.colors.keloNavy
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    KeloText {
        // Narrower than the heading, so the sentence breaks into two even lines.
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 280)
        text: "Complete your assessments to get exercises prescribed for you."
        font: Theme.text.bodyLarge
        color: Theme.colors.keloGrey
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
