import QtQuick
import Kelo.Components

// The call-to-action button's quieter sibling: same size and corners, no fill, a thin
// border in the primary colour drawn inside its edge.
ButtonBase {
    id: root

    property color textColor: Theme.primary
    property color borderColor: Theme.buttons.outlineColor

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

    background: Item {
        Rectangle {
            id: outline

            anchors.fill: parent
            radius: Math.min(Theme.buttons.radius, height / 2)
            color: "transparent"
            // A Rectangle's border lies inside its bounds.
            border.width: Theme.buttons.outlineWidth
            border.color: root.borderColor
        }

        Rectangle {
            anchors.fill: parent
            radius: outline.radius
            color: root.textColor
            opacity: root.down ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }
}
