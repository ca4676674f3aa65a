import QtQuick
import Kelo.Components

// The full-screen loading view, optionally telling the user a session is being made.
Rectangle {
    id: root

    property bool showDescriptionTexts: false

    color: "white"

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -footer.height / 2
        width: parent.width - 48
        spacing: 32

        LoadingFadingCircle {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 80
            color: Theme.colors.successState
        }

        Column {
            width: parent.width
            spacing: 12
            visible: root.showDescriptionTexts

            KeloText {
                heading: true
                width: parent.width
                text: "Tailoring to you..."
                font: Theme.text.headlineMedium
                color: Theme.colors.keloNavy
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            KeloText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                text: "Just a moment while we personalize your session."
                font: Theme.text.bodyLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }

    PoweredByBottom {
        id: footer

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        showShadow: false
    }
}
