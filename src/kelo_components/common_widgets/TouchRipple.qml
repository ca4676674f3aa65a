import QtQuick

// Makes its parent tappable, with a ripple spreading from where the finger went down.
// Put it inside the surface that reacts (one with `clip: true` keeps the ripple inside):
// before the content, the content is drawn over the ripple; after it, the ripple tints it.
//
//     Rectangle { clip: true; TouchRipple { color: Theme.colors.assessments; onClicked: ... } }
MouseArea {
    id: root

    property color color: "black"
    property real strength: 0.1
    property real pressX: width / 2
    property real pressY: height / 2

    anchors.fill: parent
    onPressed: mouse => { pressX = mouse.x; pressY = mouse.y }

    Rectangle {
        x: root.pressX - width / 2
        y: root.pressY - height / 2
        width: root.pressed ? Math.hypot(root.width, root.height) * 2 : 0
        height: width
        radius: width / 2
        color: root.color
        opacity: root.pressed ? root.strength : 0
        Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
