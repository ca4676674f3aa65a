import QtQuick
import Kelo.Components

// One area of the dashboard: a round badge with the area's icon, its title and a two-line
// description. The whole tile reacts to a tap.
Item {
    id: root

    signal tap()

    property string icon
    property string title
    property string subtitle

    readonly property real badgeSize: 64
    readonly property real padding: 16

    implicitHeight: Math.max(badgeSize, texts.implicitHeight) + 2 * padding
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.tap()

    Rectangle {
        id: card

        anchors.fill: parent
        radius: Theme.mediumRadius
        // Unset, the tiles take the page's light tone, so they stand out on the white sheet.
        color: Theme.colorOr(Theme.colors.dashboardItemsBackground, Theme.colors.dashboardLight)
        clip: true

        TouchRipple {
            color: Theme.colors.keloNavy
            strength: 0.08
            onClicked: root.tap()
        }
    }

    Item {
        id: badge

        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        width: root.badgeSize
        height: root.badgeSize

        StandardShadow {
            anchors.fill: parent
            kind: StandardShadow.Mark
            cornerRadius: width / 2
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
        }

        Image {
            readonly property var tint: Theme.colors.dashboardIconsColor

            anchors.centerIn: parent
            width: parent.width * 0.56
            height: width
            // Without a host colour the icon keeps its own colours.
            source: Theme.isSet(tint) ? Theme.tinted(tint, root.icon) : Theme.asset(root.icon)
            sourceSize: Qt.size(width * 3, height * 3)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }

    Column {
        id: texts

        anchors.left: badge.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        KeloText {
            width: parent.width
            text: root.title
            font: Theme.text.headlineSmall
            color: Theme.colors.keloNavy
            elide: Text.ElideRight
        }

        KeloText {
            width: parent.width
            text: root.subtitle
            font: Theme.text.bodyMedium
            color: Theme.colors.keloGrey
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
