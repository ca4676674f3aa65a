import QtQuick
import Kelo.Components

// Runs the caller's `customAction` first (when given), then closes the current page, or
// leaves the module when there was no page below it when the button was drawn.
RoundedButton {
    id: root

    property var customAction: null
    property Navigator navigator: KeloModule.navigator
    property bool couldPop: false

    svg: "assets/icon_close.svg"
    name: "Close"
    Component.onCompleted: couldPop = navigator !== null && navigator.canPop
    onTap: {
        if (typeof customAction === "function")
            customAction()
        if (couldPop && navigator)
            navigator.pop()
        else
            KeloModule.exitSDK()
    }
}
