import QtQuick
import Kelo.Components

// One body segment: its name and a square in its flag's colour, which a screen reader
// reads as the flag's status word.
Rectangle {
    id: root

    property string label
    property color flagColor: "black"
    property string status
    property bool beige: false

    implicitHeight: 50
    radius: Theme.smallRadius
    color: beige ? Theme.colors.keloBeige : "white"

    KeloText {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: flag.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font: Theme.text.bodyLarge
        color: Theme.colors.keloNavy
        elide: Text.ElideRight
    }

    Item {
        id: flag

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        Accessible.role: Accessible.Graphic
        Accessible.name: root.status

        StandardShadow {
            anchors.fill: parent
            kind: StandardShadow.Dot
            cornerRadius: 5
        }

        Rectangle {
            anchors.fill: parent
            radius: 5
            color: root.flagColor
        }
    }
}
