import QtQuick
import Kelo.Components

// The module's screens, in the module's window: one route stack, re-made with every new
// starting page.
Item {
    id: root

    required property QtObject app

    anchors.fill: parent

    Binding {
        target: root.Window.window
        property: "color"
        value: Theme.background
    }

    Binding {
        target: KeloModule
        property: "screenHeight"
        value: root.height
    }

    RouteStack {
        anchors.fill: parent
        focus: true
        navigator: root.app.navigator
    }

    // The platform back action for keyboards and remote controls, whatever has the focus.
    Shortcut {
        sequences: ["Esc", "Back"]
        onActivated: KeloModule.handleBack()
    }
}
