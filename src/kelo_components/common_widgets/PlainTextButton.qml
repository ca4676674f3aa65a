import QtQuick
import Kelo.Components

// A button that is only its label, for the lesser of two choices. It has the size and
// corners of the call-to-action button, so that the two line up when stacked.
ButtonBase {
    id: root

    property color textColor: Theme.primary

    implicitWidth: Theme.buttons.width
    implicitHeight: Theme.buttons.height
    font: Theme.text.labelLarge

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Math.min(Theme.buttons.radius, height / 2)
        color: root.textColor
        opacity: root.down ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
}
