import QtQuick
import Kelo.Components

// The layered page with a fixed top row holding the back button: the sheet starts 200
// down and the content 72 down.
KeloScaffold {
    id: root

    heightTop: 200
    contentTopPadding: 72
    appBarTop: 36
    appBar: Component {
        Item {
            height: 72

            CustomBackButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
