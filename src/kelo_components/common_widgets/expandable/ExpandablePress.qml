import QtQuick

// The touch feedback of the expandable headers: a level that rises quickly while the
// finger is down and fades once it lifts, so even a short tap is seen. Bind a surface's
// pressLevel to `level`.
QtObject {
    id: root

    property bool pressed: false
    property real level: 0

    property NumberAnimation rise: NumberAnimation {
        target: root; property: "level"; to: 1; duration: 90; easing.type: Easing.OutQuad
    }
    property SequentialAnimation fall: SequentialAnimation {
        NumberAnimation { target: root; property: "level"; to: 1; duration: 60 }
        NumberAnimation { target: root; property: "level"; to: 0; duration: 220; easing.type: Easing.OutQuad }
    }

    onPressedChanged: {
        if (pressed) {
            fall.stop()
            rise.restart()
        } else {
            rise.stop()
            fall.restart()
        }
    }
}
