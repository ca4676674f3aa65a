import QtQuick
import Kelo.Components

// The dialog frame with the leave confirmation, over a page behind the barrier.
Rectangle {
    id: sheet

    width: 390
    height: 844
    color: Theme.colors.assessmentsLight

    Text {
        x: 24
        y: 110
        width: parent.width - 48
        text: "Shoulder mobility"
        font: Theme.text.headlineLarge
        color: Theme.colors.keloNavy
    }

    Rectangle {
        anchors.fill: parent
        color: "#8A000000"
    }

    KeloDialog {
        anchors.centerIn: parent
        width: parent.width - 48

        AlertDialogView {
            width: parent.width
            title: "Leave without finishing?"
            content: "If you leave now, this session won't be saved."
            confirmText: "Stay and Finish"
            cancelText: "Leave Anyway"
            colorActions: Theme.colors.assessments
        }
    }
}
