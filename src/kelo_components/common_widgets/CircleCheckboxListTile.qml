import QtQuick
import Kelo.Components

// A row with a title and subtitle on the left and a round check box on the right; a tap
// anywhere on the row toggles it.
Item {
    id: root

    signal changed(bool value)

    property string title
    property string subtitle
    property color color: Theme.colors.keloNavy
    property bool value: false

    implicitWidth: 300
    implicitHeight: Math.max(texts.implicitHeight, box.height) + 16
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.onPressAction: changed(!value)
    Accessible.onToggleAction: changed(!value)

    MouseArea {
        anchors.fill: parent
        onClicked: root.changed(!root.value)
    }

    Column {
        id: texts

        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        KeloText {
            width: parent.width
            text: root.title
            font: Theme.text.headlineSmall
            color: root.color
            wrapMode: Text.WordWrap
        }

        KeloText {
            width: parent.width
            visible: text.length > 0
            text: root.subtitle
            font: Theme.text.bodySmall
            color: Theme.textColor
            wrapMode: Text.WordWrap
        }
    }

    StandardShadow {
        anchors.fill: box
        kind: StandardShadow.Button
        cornerRadius: width / 2
    }

    Rectangle {
        id: box

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 25
        height: 25
        radius: width / 2
        color: "white"

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: root.color
        }

        CheckMark {
            anchors.centerIn: parent
            width: 17
            height: 17
            strokeWidth: 2.4
            color: Theme.colors.successState
            visible: root.value
        }
    }
}
