import QtQuick
import Kelo.Components

// Five seconds before an exercise, with a preview of its clip.
SessionScreenFrame {
    id: root

    readonly property var shown: model.state

    WorkoutSessionComingUpScreenModel {
        id: model
    }

    BackAction {
        onTriggered: model.tapBack()
    }

    Column {
        width: parent.width
        spacing: 24

        CountdownBar {
            width: parent.width
            title: root.shown.title ?? ""
            time: root.shown.time ?? ""
            timeColor: root.countdownColor
            onBack: model.tapBack()
            onNext: model.tapNext()
        }

        Column {
            width: parent.width
            spacing: 8

            KeloText {
                heading: true
                width: parent.width
                text: "Next Exercise"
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
            width: Math.min(300, parent.width)
            height: width
            radius: Theme.mediumRadius
            color: "white"
            clip: true

            CachedVideoPlayer {
                anchors.fill: parent
                url: root.shown.videoUrl ?? ""
            }
        }
    }
}
