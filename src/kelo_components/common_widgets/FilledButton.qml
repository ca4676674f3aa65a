import QtQuick
import Kelo.Components

// The module's call-to-action button in the host's button style.
ButtonBase {
    id: root

    // The theme's button background when left unset.
    property var backgroundColor
    property color textColor: Theme.buttons.textColor

    implicitWidth: Theme.buttons.width
    implicitHeight: Theme.buttons.height
    font: Theme.buttons.font

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        StandardShadow {
            anchors.fill: parent
            kind: StandardShadow.Button
            cornerRadius: fill.radius
            visible: root.enabled && !Theme.colors.hideDropShadow
        }

        Rectangle {
            id: fill

            anchors.fill: parent
            radius: Math.min(Theme.buttons.radius, height / 2)
            color: root.enabled ? Theme.colorOr(root.backgroundColor, Theme.buttons.background) : Theme.buttons.disabledBackground
        }

        Rectangle {
            anchors.fill: parent
            radius: fill.radius
            color: "white"
            opacity: root.down ? 0.2 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }
}
