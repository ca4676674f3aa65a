import QtQuick
import Kelo.Components

// The outline of the sessions page while the minis load: a title bar and six cards in
// two columns, under the moving shine.
StackScaffold {
    id: root

    backgroundColor: Theme.colors.sessionLight
    foregroundColor: Theme.colors.sessionsBackground

    LoadingShine {
        y: 52
        width: root.width
        height: root.height - 124
        baseColor: "#E0E0E0"
        highlightColor: "#F5F5F5"

        Column {
            x: 24
            width: parent.width - 48
            spacing: 16

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 30
                radius: 10
            }

            Item { width: 1; height: 28 }

            Grid {
                id: cards

                readonly property real cell: (width - columnSpacing) / 2

                width: parent.width
                columns: 2
                columnSpacing: 16
                rowSpacing: 20

                Repeater {
                    model: 6

                    Column {
                        spacing: 8

                        ShineShape {
                            width: cards.cell
                            height: cards.cell
                            radius: Theme.mediumRadius
                        }

                        ShineShape {
                            width: cards.cell * 0.7
                            height: 12
                            radius: 6
                        }
                    }
                }
            }
        }
    }
}
