import QtQuick
import Kelo.Components

// The module's window: one route stack, re-made with every new starting page.
Window {
    id: window

    required property QtObject app

    title: app.title
    color: Theme.background

    Binding {
        target: KeloModule
        property: "screenHeight"
        value: window.height
    }

    RouteStack {
        anchors.fill: parent
        navigator: window.app.navigator
    }

    // The platform back action for keyboards and remote controls, whatever has the focus.
    Shortcut {
        sequences: ["Esc", "Back"]
        onActivated: KeloModule.handleBack()
    }
}
