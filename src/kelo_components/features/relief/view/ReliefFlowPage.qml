import QtQuick
import Kelo.Components

// One relief flow: the step the service's current answer calls for, swapped in place.
// The page is always the bottom of the stack (it replaced the introduction), so its
// close controls leave the module.
Item {
    id: root

    required property int reliefId

    ReliefFlowPageModel {
        id: flow
        reliefId: root.reliefId
    }

    // Where the step has no back control of its own (information, closing, infographic,
    // error and loading views) the platform back action leaves the flow.
    BackAction {
        onTriggered: flow.leaveAndClose()
    }

    Loader {
        id: step

        // Each answer of the service gets a fresh step, also when two steps in a row are
        // of one kind: nothing of the previous step (answers, count-down) carries over.
        readonly property string stepKey: (flow.state.phase ?? "") + "/" + (flow.state.nodeId ?? "")
        readonly property int pageId: flow.state.pageId ?? 0

        anchors.fill: parent
        onStepKeyChanged: {
            active = false
            active = true
        }
        sourceComponent: {
            switch (flow.state.phase) {
            case "finished": return success
            case "assessment": return assessment
            case "prescription": return prescription
            case "infographic": return infographic
            case "infoPage": return infoPage
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: loading
        LoadingWidget {}
    }

    Component {
        id: failure
        ErrorScreen {
            customAction: () => flow.leave()
        }
    }

    Component {
        id: success
        ReliefFlowSuccessPage {
            leaveAction: () => flow.leave()
        }
    }

    Component {
        id: assessment
        ReliefAssessment {
            reliefId: root.reliefId
            assessmentId: step.pageId
            advanceAction: values => flow.advance(values)
            leaveAction: () => flow.leave()
        }
    }

    Component {
        id: prescription
        ReliefPrescription {
            reliefId: root.reliefId
            prescribedExerciseId: step.pageId
            advanceAction: () => flow.advance()
            leaveAction: () => flow.leave()
        }
    }

    Component {
        id: infoPage
        ReliefInfoPage {
            reliefId: root.reliefId
            infoPageId: step.pageId
            advanceAction: () => flow.advance()
            leaveAction: () => flow.leave()
        }
    }

    Component {
        id: infographic
        Rectangle {
            color: "white"
            KeloText {
                heading: true
                anchors.centerIn: parent
                text: "Infographic"
                font: Theme.text.headlineMedium
                color: Theme.colors.keloNavy
            }
        }
    }
}
