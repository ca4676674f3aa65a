import QtQuick
import Kelo.Components

// A choice button: a white rounded rectangle with its text centred; when selected, a
// border in the session colour and the text bold in navy.
ButtonBase {
    id: root

    signal tap()

    property size buttonSize: Qt.size(140, 48)
    property bool selected: false

    implicitWidth: buttonSize.width
    implicitHeight: buttonSize.height
    padding: 8
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    onClicked: root.tap()

    contentItem: Text {
        text: root.text
        font.family: Theme.text.bodyMedium.family
        font.pixelSize: Theme.text.bodyMedium.pixelSize
        font.weight: root.selected ? Font.Bold : Font.Normal
        color: root.selected ? Theme.colors.keloNavy : Theme.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Theme.smallRadius
        color: root.down ? "#F4F4F4" : "white"
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? Theme.colors.session : "#E3E3E3"
    }
}
