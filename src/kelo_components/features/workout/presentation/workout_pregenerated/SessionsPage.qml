import QtQuick
import Kelo.Components

// The minis: shining placeholders while they load, the common error screen, or the
// recommended minis and the host's categories.
Item {
    id: root

    SessionsPageModel { id: viewModel }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (viewModel.state.phase) {
            case "data": return content
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: content
        WorkoutPregeneratedContent {
            pregenerated: viewModel.state
        }
    }

    Component {
        id: loading
        WorkoutPregeneratedLoading {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
