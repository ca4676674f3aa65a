import QtQuick
import Kelo.Components

// The list's scaffold with shining placeholders while the list first loads. The
// placeholders stand still: there is nothing to scroll to yet.
KeloScaffold {
    id: root

    backgroundColor: Theme.colors.prescriptionsLight
    foregroundColor: Theme.colors.prescriptionsBackground
    heightTop: 220
    contentTopPadding: 72
    appBar: Component {
        Item {
            height: 35
            CustomBackButton {}
        }
    }

    // Edge to edge, so the rows of tiles run off the screen as the loaded rows do.
    LoadingShine {
        y: 32
        width: root.width
        height: root.height - 104
        baseColor: "#E0E0E0"
        highlightColor: "#F5F5F5"

        Column {
            x: 24
            width: parent.width - 48
            spacing: 12

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                height: 32
                radius: 10
            }

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 20
                radius: 10
            }

            Item { width: 1; height: 54 }

            Repeater {
                model: 3
                GridContentPlaceholder {}
            }
        }
    }
}
