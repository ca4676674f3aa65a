import QtQuick
import Kelo.Components

// The finished workout: its name, "Complete", and what was done.
SessionScreenFrame {
    id: root

    readonly property var shown: model.state

    WorkoutSessionCompleteScreenModel {
        id: model
    }

    BackAction {
        onTriggered: model.tapClose()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 16

            Item {
                width: parent.width
                height: 35

                RoundedButton {
                    anchors.right: parent.right
                    svg: "assets/icon_close.svg"
                    name: "Close"
                    onTap: model.tapClose()
                }
            }

            RoundedContainer {
                width: parent.width
                implicitHeight: heading.implicitHeight + 48

                Column {
                    id: heading
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 8

                    KeloText {
                        width: parent.width
                        text: root.shown.workoutName ?? ""
                        font: Theme.text.titleMedium
                        color: Theme.colors.keloGrey
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    KeloText {
                        heading: true
                        width: parent.width
                        text: "Complete"
                        font: Theme.text.headlineMedium
                        color: Theme.colors.keloNavy
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            Repeater {
                model: [
                    {icon: "assets/clock_icon.svg", title: "Time", value: root.shown.time ?? ""},
                    {icon: "assets/stat_icon.svg", title: "Exercises", value: root.shown.exercises ?? ""},
                    {icon: "assets/icon_body.svg", title: "Body Area", value: root.shown.bodyArea ?? ""},
                    {icon: "assets/type_icon.svg", title: "Focus", value: root.shown.focus ?? ""}
                ]

                CardListTile {
                    required property var modelData
                    width: column.width
                    iconPath: modelData.icon
                    title: modelData.title
                    subtitle: modelData.value
                    isComplete: true
                }
            }
        }
    }
}
