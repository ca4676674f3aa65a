import QtQuick
import Kelo.Components

// "Leave without finishing?" as a dialog body. The dialog closes with true when the user
// chooses to leave and with false when they stay; leaving itself is the caller's.
//
//     KeloDialogs.show("LeaveConfirmationView", {content: "..."}).then(leave => { ... })
AlertDialogView {
    id: root

    property Navigator navigator: KeloModule.navigator

    title: "Leave without finishing?"
    content: "If you leave now, this session won't be saved."
    confirmText: "Stay and Finish"
    cancelText: "Leave Anyway"
    onConfirm: if (navigator) navigator.pop(false)
    onCancel: if (navigator) navigator.pop(true)
}
