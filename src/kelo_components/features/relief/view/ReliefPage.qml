import QtQuick
import Kelo.Components

// The way into a relief flow. "Get Started" puts the flow page in this page's place.
Item {
    id: root

    required property int reliefId

    ReliefPageModel {
        id: model
        reliefId: root.reliefId
    }

    // The platform back action does what the close control does.
    BackAction {
        onTriggered: {
            model.leave()
            model.closePage()
        }
    }

    ReliefMessage {
        anchors.fill: parent
        asset: "assets/relief_heart.svg"
        title: "Let's ease your lower back tension."
        body: "We'll guide you through a short series of questions, assessments and exercises tailored to help you find relief."
        actionText: "Get Started"
        closeAction: () => model.leave()
        onAction: model.getStarted()
    }
}
