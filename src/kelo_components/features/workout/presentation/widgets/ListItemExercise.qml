import QtQuick
import Kelo.Components

// One exercise of a workout: its picture, its name and an info button.
RoundedContainer {
    id: root

    signal pressed()

    property string title
    property string imageUrl

    color: Theme.colorOr(Theme.colors.sessionsItemsBackground, "white")
    implicitWidth: parent ? parent.width : 342
    implicitHeight: 88

    RoundedImage {
        id: picture

        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 64
        height: 64
        radius: Theme.smallRadius
        imageUrl: root.imageUrl
        surfaceColor: root.color
    }

    KeloText {
        anchors.left: picture.right
        anchors.leftMargin: 16
        anchors.right: info.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font: Theme.text.titleSmall
        color: Theme.colors.keloNavy
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    RoundedButton {
        id: info

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        svg: "assets/icon_info.svg"
        // Named after its exercise: a list holds many of these.
        name: "Info " + root.title
        onTap: root.pressed()
    }
}
