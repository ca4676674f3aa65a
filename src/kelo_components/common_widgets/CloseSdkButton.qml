import QtQuick
import Kelo.Components

// Leaves the module, whatever lies below on the navigation stack.
ButtonBase {
    id: root

    text: "Close"
    implicitWidth: 48
    implicitHeight: 48
    padding: 12
    Accessible.name: "Close"

    contentItem: Image {
        source: Theme.tinted("white", "assets/icon_close.svg")
        sourceSize: Qt.size(root.availableWidth * 3, root.availableHeight * 3)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    background: Rectangle {
        radius: width / 2
        color: "white"
        opacity: root.down ? 0.24 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    onClicked: KeloModule.exitSDK()
}
