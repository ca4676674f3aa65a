import QtQuick
import Kelo.Components

// The assessments list. It keeps the list loaded for the pages and dialogs opened over it;
// a reload after a submission keeps the old list on screen until the new one arrives.
Item {
    id: root

    AssessmentsPageModel { id: model }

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
        AssessmentsContentList {
            assessmentsCategories: model.state.categories ?? []
            counterText: model.state.counter ?? ""
            onOpen: (categoryIndex, entryIndex) => model.openEntry(categoryIndex, entryIndex)
        }
    }

    Component {
        id: loading
        AssessmentsLoadingList {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
