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

        CountdownBar {
            width: parent.width
            title: "get ready"
            time: root.shown.time ?? ""
            titleColor: Theme.colors.prescriptions
            onBack: model.back()
            onNext: model.goToNext()
        }

        Column {
            width: parent.width
            spacing: 8

            KeloText {
                heading: true
                width: parent.width
                text: "next prescription".toUpperCase()
                font: Theme.text.labelLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
            }
            KeloText {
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
