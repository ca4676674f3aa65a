import QtQuick
import Kelo.Components

// The session builder: shining placeholders while the questions load, the common error
// screen, or the questions with "BUILD SESSION".
Item {
    id: root

    SessionBuilderPageModel { id: viewModel }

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
        SessionBuilderInput {
            questions: viewModel.state.questions ?? []
            buildEnabled: viewModel.state.buildEnabled ?? false
            listKey: viewModel.state.listKey ?? ""
            onToggle: (questionId, answerId) => viewModel.toggleAnswer(questionId, answerId)
            onBuild: viewModel.buildSession()
        }
    }

    Component {
        id: loading
        SessionBuilderLoading {}
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
