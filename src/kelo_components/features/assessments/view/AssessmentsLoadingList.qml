import QtQuick
import Kelo.Components

// The list's scaffold with shining placeholders while the list first loads.
KeloScaffold {
    id: root

    backgroundColor: Theme.colors.assessmentsLight
    foregroundColor: Theme.colors.assessmentsBackground
    heightTop: 220
    contentTopPadding: 72
    appBar: Component {
        Item {
            height: 35
            CustomBackButton {}
        }
    }

    LoadingShine {
        x: 24
        y: 32
        width: root.width - 48
        height: root.height - 104
        baseColor: "#E0E0E0"
        highlightColor: "#F5F5F5"

        Column {
            width: parent.width
            spacing: 16

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                height: 32
                radius: 10
            }

            Item { width: 1; height: 76 }

            Repeater {
                model: 5
                ListTileContentPlaceholder {}
            }
        }
    }
}
