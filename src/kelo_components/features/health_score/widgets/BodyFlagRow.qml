import QtQuick
import Kelo.Components

// One body segment: its name and a square in its flag's colour. A screen reader reads
// the row as one line, the segment and its flag's status word: the colour alone says
// nothing to a listener, or to someone who cannot tell red from green.
Rectangle {
    id: root

    property string label
    property color flagColor: "black"
    property string status
    property bool beige: false

    implicitHeight: 50
    Accessible.role: Accessible.StaticText
    Accessible.name: root.label + ": " + root.status
    radius: Theme.smallRadius
    color: beige ? Theme.colors.keloBeige : "white"

    // Read as part of the row's name.
    Text {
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
