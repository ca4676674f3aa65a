import QtQuick
import Kelo.Components

// The outline of the session builder while its questions load: a title bar and four
// cards, under the moving shine.
KeloScaffold {
    id: root

    backgroundColor: Theme.colors.sessionLight
    foregroundColor: Theme.colors.sessionsBackground
    heightTop: 200
    contentTopPadding: 72
    appBar: Component {
        Item {
            height: 35
            CustomBackButton {}
        }
    }

    LoadingShine {
        y: 52
        width: root.width
        height: root.height - 124
        baseColor: "#E0E0E0"
        highlightColor: "#F5F5F5"

        Column {
            x: 16
            width: parent.width - 32
            spacing: 12

            ShineShape {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                height: 30
                radius: 10
            }

            Item { width: 1; height: 30 }

            Repeater {
                model: 4

                ShineShape {
                    width: parent.width
                    height: 64
                    radius: Theme.mediumRadius
                }
            }
        }
    }
}
