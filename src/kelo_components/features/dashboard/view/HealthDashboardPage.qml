import QtQuick
import Kelo.Components

// The movement health dashboard: the areas the host chose, as tiles in a fixed order.
KeloScaffold {
    id: root

    HealthDashboardPageModel { id: pageModel }

    backgroundColor: Theme.colors.dashboardLight
    foregroundColor: Theme.colors.dashboardBackground
    heightTop: 200

    Item {
        id: titleRow

        x: 24
        y: 64
        width: root.width - 48
        height: Math.max(title.implicitHeight, close.height)

        KeloText {
            heading: true
            id: title

            anchors.left: parent.left
            anchors.right: close.left
            anchors.rightMargin: 16
            anchors.top: parent.top
            text: "Movement\nHealth Dashboard"
            font: Theme.text.headlineMedium
            color: Theme.colors.keloNavy
            wrapMode: Text.WordWrap
        }

        CustomCloseButton {
            id: close

            anchors.right: parent.right
            anchors.top: parent.top
        }
    }

    Flickable {
        id: scroller

        anchors.left: parent.left
        anchors.right: parent.right
        // The tiles live on the sheet; scrolled, they pass under its rounded edge.
        anchors.top: parent.top
        anchors.topMargin: Math.max(root.heightTop, titleRow.y + titleRow.height + 16)
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: tiles.height + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: tiles

            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            Repeater {
                model: pageModel.state.tiles ?? []

                delegate: DashboardItemTile {
                    required property var modelData

                    width: tiles.width
                    icon: modelData.icon
                    title: modelData.title
                    subtitle: modelData.subtitle
                    onTap: pageModel.openItem(modelData.name)
                }
            }
        }
    }
}
