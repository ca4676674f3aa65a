import QtQuick
import Kelo.Components

// The assessments list. It keeps the list loaded for the pages and dialogs opened over it;
// a reload after a submission keeps the old list on screen until the new one arrives.
Item {
    id: root

    AssessmentsPageModel { id: model }

    Loader {
        anchors.fill: parent
        active: model.state.phase === "data"
        sourceComponent: content
    }

    // Seldom seen: the list is mostly asked for before the page is made. Named phases only:
    // the model has none until the page is complete.
    OnDemandLoader {
        anchors.fill: parent
        active: model.state.phase === "loading" || model.state.phase === "error"
        typeName: model.state.phase === "error" ? "ErrorScreen" : "AssessmentsLoadingList"
    }

    Component {
        id: content
        AssessmentsContentList {
            assessmentsCategories: model.state.categories ?? []
            counterText: model.state.counter ?? ""
            onOpen: (categoryIndex, entryIndex) => model.openEntry(categoryIndex, entryIndex)
        }
    }
}
