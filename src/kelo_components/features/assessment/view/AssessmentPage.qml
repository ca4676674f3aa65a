import QtQuick
import Kelo.Components

// One assessment by id: loading view, the common error screen, or the question.
Item {
    id: root

    required property int assessmentId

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
        }
    }

    Component {
        id: loading
        AssessmentLoading {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
