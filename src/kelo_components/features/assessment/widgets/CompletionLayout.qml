import QtQuick
import Kelo.Components

// The shared body of the two completion dialogs: a card with the title and "Complete",
// the picture card between two white tabs with the completed mark on its corner, and the
// dialog's buttons at the bottom.
Item {
    id: root

    property string title
    property color titleColor: Theme.colors.assessments
    property Component picture: null
    property Component actions: null

    readonly property bool compact: KeloModule.compact

    Column {
        anchors.top: parent.top
        anchors.topMargin: root.compact ? 32 : 72
        width: root.width
        spacing: root.compact ? 24 : 48

        RoundedContainer {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(335, root.width - 48)
            height: titles.height + 40

            Column {
                id: titles
                y: 20
                width: parent.width
                spacing: 4

                KeloText {
                    width: parent.width
                    text: root.title
                    font: Theme.text.titleMedium
                    color: root.titleColor
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                KeloText {
                    heading: true
                    width: parent.width
                    text: "Complete"
                    font: Theme.text.headlineLarge
                    color: Theme.colors.keloBlack
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        Item {
            width: root.width
            height: 273 + 18

            Rectangle {
                // The left tab: only its right side shows rounded.
                x: -20
                anchors.verticalCenter: card.verticalCenter
                width: 45
                height: 265
                radius: 20
                color: "white"
            }

            Rectangle {
                id: card
                anchors.horizontalCenter: parent.horizontalCenter
                y: 18
                width: 285
                height: 273
                radius: 20
                color: "white"
                clip: true

                Loader {
                    anchors.fill: parent
                    anchors.margins: 12
                    sourceComponent: root.picture
                }
            }

            IconStatus {
                size: 35
                x: card.x + card.width - width / 2 - 4
                y: card.y - height / 2 + 4
            }

            Rectangle {
                x: root.width - 25
                anchors.verticalCenter: card.verticalCenter
                width: 45
                height: 265
                radius: 20
                color: "white"
            }
        }
    }

    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.compact ? 16 : 40
        sourceComponent: root.actions
    }
}
