import QtQuick
import Kelo.Components

// The "Powered by" footer at the bottom of many screens.
Rectangle {
    id: root

    // Kept for callers that pass it; the footer draws no shadow either way.
    property bool showShadow: false
    // White when left unset.
    property var backgroundColor

    implicitWidth: parent ? parent.width : 390
    implicitHeight: 60
    color: Theme.colorOr(backgroundColor, "white")

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        // The 16 units at the bottom stay free.
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -8
        spacing: 4

        KeloText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Powered by"
            font: Theme.text.bodyMedium
            color: Theme.textColor
        }

        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: Theme.asset("assets/kelo_logo_small.png")
            height: 16
            width: implicitHeight > 0 ? implicitWidth * height / implicitHeight : 0
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "KELO"
        }
    }
}
