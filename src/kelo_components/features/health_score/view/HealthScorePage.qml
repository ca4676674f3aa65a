import QtQuick
import Kelo.Components

// The movement health score and the body-segment flags; a failed fetch of either shows
// the error screen, never a partial page.
Item {
    id: root

    HealthScorePageModel { id: pageModel }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (pageModel.state.phase) {
            case "data": return content
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: content
        HealthScoreScreenContent {
            healthScoreState: pageModel.state
            onToggleSeeAll: pageModel.toggleSeeAll()
        }
    }

    Component {
        id: loading
        HealthScoreScreenLoading {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
