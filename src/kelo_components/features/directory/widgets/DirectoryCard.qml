import QtQuick
import Kelo.Components

// A door into one area: a white card with the area's picture and a ripple in its colour.
Item {
    id: root

    signal tap()

    property string picture
    property color rippleColor
    property string name

    implicitWidth: 260
    implicitHeight: 220
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: root.tap()

    StandardShadow {
        anchors.fill: parent
        kind: StandardShadow.Mark
        cornerRadius: card.radius
    }

    Rectangle {
        id: card

        anchors.fill: parent
        radius: Theme.smallRadius
        color: "white"
        clip: true

        Image {
            anchors.centerIn: parent
            width: 200
            height: 200
            source: Theme.asset(root.picture)
            sourceSize: Qt.size(400, 400)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        // Over the picture, so the tap shows on it too.
        TouchRipple {
            color: root.rippleColor
            strength: 0.16
            onClicked: root.tap()
        }
    }
}
