import QtQuick
import Kelo.Components

// The completed mark: a white tick on a circle in the success colour.
Item {
    id: root

    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Completed"

    StandardShadow {
        anchors.fill: parent
        kind: StandardShadow.Mark
        cornerRadius: width / 2
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.successState
    }

    CheckMark {
        anchors.centerIn: parent
        width: Math.max(0, root.size - 8)
        height: width
        color: "white"
    }
}
