import QtQuick
import Kelo.Components

// An information page of a relief flow by id.
Item {
    id: root

    required property int reliefId
    required property int infoPageId
    property var advanceAction: null
    property var leaveAction: null

    ReliefInfoPageModel {
        id: model
        infoPageId: root.infoPageId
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
        InfoPageContent {
            infoPage: model.state.infoPage
            callToAction: () => { if (typeof root.advanceAction === "function") root.advanceAction() }
            closeAction: root.leaveAction
        }
    }

    Component {
        id: loading
        LoadingWidget {}
    }

    Component {
        id: failure
        ErrorScreen {
            customAction: root.leaveAction
        }
    }
}
