import QtQuick
import Kelo.Components

// Closes the current page, or leaves the module when there was no page below it. The
// choice is made when the button is drawn: a page pushed later on top of the same stack
// does not turn an exit into a pop.
RoundedButton {
    id: root

    property Navigator navigator: KeloModule.navigator
    property bool couldPop: false

    svg: "assets/icon_arrow_back.svg"
    name: "Back"
    Component.onCompleted: couldPop = navigator !== null && navigator.canPop
    onTap: {
        if (couldPop && navigator)
            navigator.pop()
        else
            KeloModule.exitSDK()
    }
}
