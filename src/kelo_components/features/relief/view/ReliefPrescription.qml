import QtQuick
import Kelo.Components

// An exercise step of a relief flow: the player moves the flow on when its count-down ends
// or the user skips forward. No index, so no previous exercise and no preview.
Item {
    id: root

    required property int reliefId
    required property int prescribedExerciseId
    property var advanceAction: null
    property var leaveAction: null

    PrescriptionPageModel {
        id: model
        prescribedExerciseId: root.prescribedExerciseId
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (model.state.phase) {
            case "data": return screen
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: screen
        PrescriptionScreen {
            prescribedExercise: model.state.prescribedExercise
            customAction: () => { if (typeof root.advanceAction === "function") root.advanceAction() }
            customLeaveAction: root.leaveAction
            showConfirmation: true
            index: null
        }
    }

    Component {
        id: loading
        PrescriptionLoading {}
    }

    Component {
        id: failure
        ErrorScreen {
            customAction: root.leaveAction
        }
    }
}
