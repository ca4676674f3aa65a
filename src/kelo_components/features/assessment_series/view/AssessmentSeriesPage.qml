import QtQuick
import Kelo.Components

// The questions of one series, one after the other, sent together at the end.
Item {
    id: root

    required property int serieId

    readonly property var shown: model.state

    AssessmentSeriesPageModel {
        id: model
        serieId: root.serieId
    }

    function askToLeave() {
        KeloDialogs.show("LeaveConfirmationView", {
            content: "If you leave now, your responses won't be saved.",
            colorActions: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.assessments),
            colorTexts: Theme.colors.keloNavy
        }).then(leave => {
            if (leave === true)
                model.closePage()
        })
    }

    // The platform back action steps back a question, as the back control does.
    BackAction {
        onTriggered: model.back()
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.shown.phase === "error" ? failure : content
    }

    Component {
        id: failure
        ErrorScreen {}
    }

    Component {
        id: content

        KeloScaffold {
            backgroundColor: Theme.colors.assessmentsLight
            foregroundColor: Theme.colors.assessmentsBackground
            heightTop: 72
            contentTopPadding: 80
            appBar: Component {
                Item {
                    id: bar
                    height: 35

                    RoundedButton {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        svg: "assets/icon_arrow_back.svg"
                        name: "Back"
                        onTap: model.back()
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: bar.width - 2 * (35 + 16)
                        height: 35
                        radius: 10
                        color: "white"

                        KeloText {
                            heading: true
                            anchors.fill: parent
                            text: root.shown.title ?? ""
                            font: Theme.text.titleMedium
                            color: Theme.colorOr(Theme.colors.assessmentLabelMedium, Theme.colors.assessments)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }

                    RoundedButton {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        svg: "assets/icon_close.svg"
                        name: "Close"
                        onTap: root.askToLeave()
                    }
                }
            }

            AssessmentInputContent {
                anchors.fill: parent
                input: root.shown.input ?? ({})
                inputKey: root.shown.inputKey ?? ""
                selectedValue: root.shown.selectedValue ?? ""
                actionText: root.shown.actionText ?? ""
                actionVisible: root.shown.actionVisible ?? false
                busy: root.shown.busy ?? false
                action: () => model.act()
                onValueChanged: value => model.addAnswer(value)
                question: Component {
                    KeloText {
                        text: root.shown.question ?? ""
                        font: Theme.text.displaySmall
                        color: Theme.colors.keloBlack
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
