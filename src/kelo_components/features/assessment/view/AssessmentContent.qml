import QtQuick
import Kelo.Components

// Answering one assessment; shared by the assessment page and the relief flow. The relief
// flow passes customAction (it receives the values instead of a submission),
// customLeaveAction and showConfirmation (the back control asks before leaving).
Item {
    id: root

    required property var assessment
    property var customAction: null
    property var customLeaveAction: null
    property bool showConfirmation: false

    readonly property var shown: model.state

    AssessmentContentModel {
        id: model
        assessment: root.assessment
        customAction: typeof root.customAction === "function"
        onCustomActionRequested: values => root.customAction(values)
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    function askToLeave() {
        KeloDialogs.show("LeaveConfirmationView", {
            content: "If you leave now, this session won't be saved.",
            colorActions: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.assessments),
            colorTexts: Theme.colors.keloNavy,
            leaveAction: root.customLeaveAction
        }).then(leave => {
            if (leave === true)
                model.closePage()
        })
    }

    // The platform back action asks too, as the back control does.
    BackAction {
        enabled: root.showConfirmation
        onTriggered: root.askToLeave()
    }

    KeloScaffold {
        anchors.fill: parent
        backgroundColor: Theme.colors.assessmentsLight
        foregroundColor: Theme.colors.assessmentsBackground
        heightTop: 72
        contentTopPadding: 80
        appBar: Component {
            Item {
                id: bar
                height: 35

                Loader {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.showConfirmation ? askingBack : plainBack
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
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        text: root.shown.title ?? ""
                        font: Theme.text.titleMedium
                        color: Theme.colorOr(Theme.colors.assessmentLabelMedium, Theme.colors.assessments)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }

                RoundedButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.shown.hasVideo ?? false
                    svg: "assets/icon_info.svg"
                    name: "Info"
                    onTap: model.openInfo()
                }
            }
        }

        AssessmentInputContent {
            anchors.fill: parent
            input: root.shown.input ?? ({})
            inputKey: root.shown.inputKey ?? ""
            actionText: root.shown.actionText ?? ""
            actionVisible: root.shown.actionVisible ?? false
            busy: root.shown.busy ?? false
            action: () => model.act()
            onValueChanged: value => model.addAnswer(value)
            question: Component {
                KeloText {
                    // Rich text only when a side word needs its own colour, so that plain
                    // questions read as themselves (screen readers, automation).
                    readonly property var pieces: root.shown.questionPieces ?? []
                    readonly property bool sided: pieces.some(piece => piece.side)
                    text: sided ? pieces.map(piece => "<span style=\"color:"
                        + (piece.side ? Theme.colors.assessments : Theme.colors.keloBlack) + "\">"
                        + root.escaped(piece.text) + "</span>").join("") : (root.shown.question ?? "")
                    textFormat: sided ? Text.RichText : Text.PlainText
                    color: Theme.colors.keloBlack
                    font: Theme.text.headlineMedium
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    Accessible.name: root.shown.question ?? ""
                }
            }
            directions: Component {
                KeloText {
                    visible: text.length > 0
                    text: root.shown.directions ?? ""
                    font: Theme.text.bodyLarge
                    color: Theme.colors.keloGrey
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Component {
        id: plainBack
        CustomBackButton {}
    }

    Component {
        id: askingBack
        RoundedButton {
            svg: "assets/icon_arrow_back.svg"
            name: "Back"
            onTap: root.askToLeave()
        }
    }
}
