import QtQuick
import Kelo.Components

// A card with an icon, a title and a subtitle, and the completed mark. The mark always
// shows as complete: `isComplete` is taken but does not change it.
RoundedContainer {
    id: root

    property string iconPath
    property string title
    property string subtitle
    property bool isComplete: true

    color: Theme.colorOr(Theme.colors.sessionsItemsBackground, "white")
    implicitWidth: parent ? parent.width : 342
    implicitHeight: Math.max(72, texts.implicitHeight + 24)

    Image {
        id: icon

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        source: root.iconPath.length > 0 ? Theme.tinted(Theme.colors.iconsColor, root.iconPath) : ""
        sourceSize: Qt.size(84, 84)
        fillMode: Image.PreserveAspectFit
    }

    Column {
        id: texts

        anchors.left: icon.right
        anchors.leftMargin: 16
        anchors.right: mark.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        KeloText {
            width: parent.width
            text: root.title
            font: Theme.text.titleSmall
            color: Theme.colors.keloNavy
            elide: Text.ElideRight
        }

        KeloText {
            width: parent.width
            visible: text.length > 0
            text: root.subtitle
            font: Theme.text.bodySmall
            color: Theme.colors.keloGrey
            wrapMode: Text.WordWrap
        }
    }

    IconStatus {
        id: mark

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 24
    }
}
