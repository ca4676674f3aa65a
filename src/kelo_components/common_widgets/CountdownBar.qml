import QtQuick
import Kelo.Components

// The head of the get-ready screens: back and next beside a titled count-down.
//
//     CountdownBar { title: "get ready"; time: model.state.time; onBack: ...; onNext: ... }
Item {
    id: root

    signal back()
    signal next()

    // Drawn in upper case.
    property string title
    property string time
    property color titleColor: Theme.colors.keloNavy
    property color timeColor: Theme.colors.keloNavy

    implicitHeight: countdown.height

    RoundedButton {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        svg: "assets/icon_arrow_back.svg"
        name: "Back"
        onTap: root.back()
    }

    Column {
        id: countdown
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        KeloText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title.toUpperCase()
            font: Theme.text.titleMedium
            color: root.titleColor
        }
        KeloText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.time
            font.family: Theme.text.displayLarge.family
            font.pixelSize: 56
            font.weight: Font.Bold
            color: root.timeColor
        }
    }

    RoundedButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        svg: "assets/icon_arrow_next.svg"
        name: "Next"
        onTap: root.next()
    }
}
