import QtQuick
import Kelo.Components

// The health score screen's frame with shining placeholders while the score loads.
StackScaffold {
    id: root

    backgroundColor: Theme.colors.healthScoreLight
    foregroundColor: Theme.colors.healthScoreBackground
    heightTop: 100

    LoadingShine {
        width: root.width
        height: root.height - 72

        Column {
            x: 24
            width: parent.width - 48
            spacing: 16

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 32
                radius: 10
            }

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 275
                height: 245
                radius: Theme.mediumRadius
            }

            Item { width: 1; height: 8 }

            ShineShape {
                width: 200
                height: 24
                radius: 10
            }

            Grid {
                width: parent.width
                columns: 2
                columnSpacing: parent.width - 220
                rowSpacing: 12

                Repeater {
                    model: 4
                    ShineShape {
                        width: 110
                        height: 50
                        radius: 10
                    }
                }
            }
        }
    }
}
