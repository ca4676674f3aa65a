import QtQuick
import Kelo.Components

// Closes the current page, or leaves the module when it is the only one.
RoundedButton {
    svg: "assets/icon_arrow_back.svg"
    name: "Back"
    onTap: KeloModule.closePage()
}
