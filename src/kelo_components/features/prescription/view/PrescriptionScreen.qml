import QtQuick
import Kelo.Components

// Looks the exercise's clip up in the file cache, then plays the exercise: from the local
// copy on a hit, streamed while the cache fills on a miss.
Item {
    id: root

    required property var prescribedExercise
    property var customAction: null
    property var customLeaveAction: null
    property bool showConfirmation: false
    property var index: null

    PrescriptionScreenModel {
        id: lookup
        prescribedExercise: root.prescribedExercise
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (lookup.state.status) {
            case "ready":
            case "empty": return content
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: content
        PrescriptionContent {
            prescribedExercise: root.prescribedExercise
            file: lookup.state.file ?? null
            customAction: root.customAction
            customLeaveAction: root.customLeaveAction
            showConfirmation: root.showConfirmation
            index: root.index
        }
    }

    Component {
        id: loading
        PrescriptionLoading {}
    }

    // Its "GO BACK" leaves as the exercise's own back control does.
    Component {
        id: failure
        ErrorScreen {
            customAction: root.customLeaveAction
        }
    }
}
