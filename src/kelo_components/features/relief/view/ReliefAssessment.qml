import QtQuick
import Kelo.Components

// An assessment step of a relief flow. The answer is not submitted here: it goes to the
// service with the request for the next page.
Item {
    id: root

    required property int reliefId
    required property int assessmentId
    // Moves the flow on with the answers ({"<assessment id>": answer}).
    property var advanceAction: null
    property var leaveAction: null

    AssessmentPageModel {
        id: model
        assessmentId: root.assessmentId
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (model.state.phase) {
            case "data": return content
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: content
        AssessmentContent {
            assessment: model.state.assessment
            customAction: values => { if (typeof root.advanceAction === "function") root.advanceAction(values) }
            customLeaveAction: root.leaveAction
            showConfirmation: true
        }
    }

    Component {
        id: loading
        AssessmentLoading {}
    }

    Component {
        id: failure
        ErrorScreen {
            customAction: root.leaveAction
        }
    }
}
