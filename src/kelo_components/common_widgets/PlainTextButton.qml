import QtQuick
import QtQuick.Controls.Basic
import Kelo.Components

// A button that is only its label, for the lesser of two choices.
Button {
    id: root

    property color textColor: Theme.primary

    implicitHeight: 48
    font: Theme.text.labelLarge
    Accessible.name: text

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: root.textColor
        opacity: root.down ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
}
