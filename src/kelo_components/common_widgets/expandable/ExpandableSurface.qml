import QtQuick

// An opaque box whose top and bottom corners are rounded or square, pair by pair: the
// halves of a card that opens. Square corners are patches over the rounded box, which is
// why the colour must be opaque.
Item {
    id: root

    property color color: "white"
    property real radius: 20
    property bool roundTop: true
    property bool roundBottom: true
    // 0 to 1: how far the surface shows the touch colour, for a press that fades in and out.
    property real pressLevel: 0
    property color pressColor: "#EEEEEE"

    readonly property color shownColor: Qt.tint(color, Qt.rgba(pressColor.r, pressColor.g, pressColor.b, pressLevel))
    readonly property real patch: Math.min(radius, height / 2)

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.shownColor
    }

    Rectangle {
        visible: !root.roundTop
        width: root.width
        height: root.patch
        color: root.shownColor
    }

    Rectangle {
        visible: !root.roundBottom
        y: root.height - height
        width: root.width
        height: root.patch
        color: root.shownColor
    }
}
