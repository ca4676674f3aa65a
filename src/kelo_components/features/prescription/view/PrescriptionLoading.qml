import QtQuick
import Kelo.Components

// The exercise page while it loads: blocks under a moving sheen where the title card, the
// timer, the clip and the controls will be, and a thin bar at the bottom.
Rectangle {
    id: root

    color: Theme.colors.prescriptionsLight

    LoadingShine {
        anchors.fill: parent

        Item {
            anchors.fill: parent

            ShineShape {
                x: (parent.width - width) / 2
                y: 48
                width: parent.width - 2 * (24 + 35 + 16)
                height: 58
                radius: Theme.smallRadius
            }
            ShineShape {
                x: (parent.width - width) / 2
                y: 150
                width: 120
                height: 56
                radius: Theme.smallRadius
            }
            ShineShape {
                x: (parent.width - width) / 2
                y: 230
                width: 300
                height: 300
                radius: Theme.mediumRadius
            }
            ShineShape {
                x: 16
                y: parent.height - 135 - 40
                width: parent.width - 32
                height: 135
                radius: Theme.mediumRadius
            }
            ShineShape {
                x: (parent.width - width) / 2
                y: parent.height - 16
                width: parent.width / 3
                height: 6
                radius: 3
            }
        }
    }
}
