import QtQuick
import Kelo.Components

// Runs the caller's `customAction` first (when given), then closes the current page, or
// leaves the module when it is the only one.
RoundedButton {
    property var customAction: null

    svg: "assets/icon_close.svg"
    name: "Close"
    onTap: {
        if (typeof customAction === "function")
            customAction()
        KeloModule.closePage()
    }
}
