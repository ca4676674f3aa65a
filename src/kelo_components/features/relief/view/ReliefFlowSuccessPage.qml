import QtQuick
import Kelo.Components

// The end of a relief flow. Both ways out leave the flow, so that a new start begins at
// its first page.
ReliefMessage {
    id: root

    // Leaves the flow and closes the flow page.
    property var leaveAction: null

    asset: "assets/relief_heart.svg"
    title: "Thanks for trying kelo Relief."
    body: "We're here to help you find physical relief fast, so you can get on with your day and enjoy the things you love most."
    actionText: "Sounds Great"
    closeAction: () => { if (typeof root.leaveAction === "function") root.leaveAction() }
    onAction: {
        if (typeof leaveAction === "function")
            leaveAction()
        KeloModule.closePage()
    }
}
