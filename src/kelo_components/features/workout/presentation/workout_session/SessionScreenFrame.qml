import QtQuick
import Kelo.Components

// The ground of the session's screens around the exercises: the session background with
// the "Powered by" footer on the same colour. Children go above the footer.
Rectangle {
    id: root

    default property alias content: body.data
    readonly property color countdownColor: Theme.colorOr(Theme.colors.sessionWorkoutCountdown, Theme.colors.session)

    color: Theme.colorOr(Theme.colors.sessionWorkoutBackground, Theme.colors.keloBeige)

    Item {
        id: body
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        anchors.topMargin: 48
        anchors.leftMargin: 24
        anchors.rightMargin: 24
    }

    PoweredByBottom {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        showShadow: false
        color: root.color
    }
}
