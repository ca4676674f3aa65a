import QtQuick
import Kelo.Components

// One prescribed exercise by id: its loading view, the common error screen, or the player.
Item {
    id: root

    required property int prescribedExerciseId
    // The prescription index; absent when the page was opened outside the list.
    property var index: null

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
            index: root.index
        }
    }

    Component {
        id: loading
        PrescriptionLoading {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
