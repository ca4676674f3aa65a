import QtQuick
import Kelo.Components

// A card: rounded corners, a fill and the card shadow. Children go inside it.
Item {
    id: root

    signal tap()

    default property alias content: body.data
    property real borderRadius: Theme.mediumRadius
    property color color: "white"
    // {color, x, y, blur}: a shadow of the caller's own, drawn even when the host hides
    // the standard ones.
    property var boxShadow: null
    // Only a card that reacts to taps shows a ripple.
    property bool interactive: false

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    StandardShadow {
        anchors.fill: parent
        kind: StandardShadow.Card
        cornerRadius: root.borderRadius
        opaqueBox: root.color.a === 1
        forced: root.boxShadow ? true : false
        color: root.boxShadow ? (root.boxShadow.color ?? "#29000000") : "#29000000"
        offsetX: root.boxShadow ? (root.boxShadow.x ?? 0) : 2
        offsetY: root.boxShadow ? (root.boxShadow.y ?? 0) : 3
        blur: root.boxShadow ? (root.boxShadow.blur ?? 0) : 6
    }

    Rectangle {
        id: fill

        anchors.fill: parent
        radius: root.borderRadius
        color: root.color
    }

    // Made with the first press: a list of cards would make it, and its animation, for each.
    Loader {
        id: ripple

        anchors.fill: parent
        active: false
        sourceComponent: Rectangle {
            radius: root.borderRadius
            color: "black"
            opacity: 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            // From nothing, as every later press.
            Component.onCompleted: opacity = Qt.binding(() => tapArea.pressed ? 0.06 : 0)
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.interactive
        onPressed: ripple.active = true
        onClicked: root.tap()
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
