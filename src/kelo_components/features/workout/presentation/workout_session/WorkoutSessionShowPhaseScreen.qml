import QtQuick
import Kelo.Components

// Announces a block: the welcome sound, five seconds to its first exercise, and which
// phase of the workout it is.
SessionScreenFrame {
    id: root

    readonly property var shown: model.state

    WorkoutSessionShowPhaseScreenModel {
        id: model
    }

    BackAction {
        onTriggered: model.tapBack()
    }

    Column {
        width: parent.width
        spacing: 32

        CountdownBar {
            width: parent.width
            title: "starting in"
            time: root.shown.time ?? ""
            timeColor: root.countdownColor
            onBack: model.tapBack()
            onNext: model.tapNext()
        }

        RoundedContainer {
            width: parent.width
            implicitHeight: phase.implicitHeight + 48

            Column {
                id: phase
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 8

                KeloText {
                    heading: true
                    width: parent.width
                    text: root.shown.phase ?? ""
                    font: Theme.text.titleMedium
                    color: Theme.colors.keloGrey
                    horizontalAlignment: Text.AlignHCenter
                }
                KeloText {
                    width: parent.width
                    text: root.shown.blockName ?? ""
                    font: Theme.text.headlineMedium
                    color: Theme.colors.keloNavy
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
