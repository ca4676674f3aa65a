import QtQuick
import Kelo.Components

// "Leave without finishing?" as a dialog body. The dialog closes with true when the user
// chooses to leave and with false when they stay; closing the page is the caller's.
// Leaving runs the caller's `leaveAction` first, while its page still lies under the
// dialog, so that the order is always: leave action, dialog closed, page closed.
//
//     KeloDialogs.show("LeaveConfirmationView", {content: "...", leaveAction: fn})
//         .then(leave => { if (leave === true) model.closePage() })
AlertDialogView {
    id: root

    property Navigator navigator: KeloModule.navigator
    property var leaveAction: null

    title: "Leave without finishing?"
    content: "If you leave now, this session won't be saved."
    confirmText: "Stay and Finish"
    cancelText: "Leave Anyway"
    onConfirm: if (navigator) navigator.pop(false)
    onCancel: {
        if (typeof leaveAction === "function")
            leaveAction()
        if (navigator)
            navigator.pop(true)
    }
}
