import QtQuick
import Kelo.Components

// The prescriptions list. It keeps the list loaded for the exercise pages opened over it,
// which step through the same list; a reload keeps the old list on screen until the new
// one arrives.
Item {
    id: root

    PrescriptionsPageModel { id: model }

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
        PrescriptionsContentList {
            bodySegmentExercises: model.state.sections ?? []
            empty: model.state.empty ?? true
            onOpen: index => model.openPrescription(index)
        }
    }

    Component {
        id: loading
        PrescriptionsLoadingList {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
