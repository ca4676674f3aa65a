import QtQuick
import Kelo.Components

// Five seconds to get ready for the next exercise, which then opens in place of the
// current one. Back closes the preview and nothing advances.
Rectangle {
    id: root

    required property var prescribedExercise
    required property int index

    readonly property var shown: model.state

    color: Theme.colors.prescriptionsLight

    PrescriptionPreviewDialogModel {
        id: model
        prescribedExercise: root.prescribedExercise
        index: root.index
    }

    BackAction {
        onTriggered: model.back()
    }

    // Taps must not fall through to the exercise below.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        spacing: 24

        Item {
            width: parent.width
            height: countdown.height

            RoundedButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                svg: "assets/icon_arrow_back.svg"
                name: "Back"
                onTap: model.back()
            }

            Column {
                id: countdown
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "get ready".toUpperCase()
                    font: Theme.text.titleMedium
                    color: Theme.colors.prescriptions
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.shown.time ?? ""
                    font.family: Theme.text.displayLarge.family
                    font.pixelSize: 56
                    font.weight: Font.Bold
                    color: Theme.colors.keloNavy
                }
            }

            RoundedButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                svg: "assets/icon_arrow_next.svg"
                name: "Next"
                onTap: model.goToNext()
            }
        }

        Column {
            width: parent.width
            spacing: 8

            Text {
                width: parent.width
                text: "next prescription".toUpperCase()
                font: Theme.text.labelLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: root.shown.name ?? ""
                font: Theme.text.headlineMedium
                color: Theme.colors.keloNavy
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 300
            radius: Theme.mediumRadius
            color: "white"
            clip: true

            CachedVideoPlayer {
                anchors.fill: parent
                url: root.shown.videoUrl ?? ""
            }
        }
    }

    PoweredByBottom {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        showShadow: false
        // On the preview's own colour.
        color: "transparent"
    }
}
