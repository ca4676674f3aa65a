import QtQuick
import Kelo.Components

// The introduction, an information page and the closing page of a relief flow: a close
// control, a picture, a title and a text that rise into place, then the call to action
// once the reader has had a moment with them, and the "Powered by" footer.
Rectangle {
    id: root

    // A picture of the module ("assets/...") or, when empty, one from `imageUrl`.
    property string asset
    property string imageUrl
    property real pictureSize: 140
    property string title
    property string body
    property string actionText
    // Runs before the close control closes the page (or leaves the module).
    property var closeAction: null

    signal action()

    color: "white"

    ReliefRevealModel {
        id: reveal
    }

    CustomCloseButton {
        id: close
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 24
        anchors.topMargin: 48
        customAction: root.closeAction
    }

    Item {
        id: stage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: close.bottom
        anchors.bottom: actionButton.top
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.bottomMargin: 24

        Column {
            id: message

            property real rise: 40

            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: rise
            spacing: 24
            opacity: 0

            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.pictureSize
                height: root.pictureSize
                sourceComponent: root.asset.length > 0 ? assetPicture : networkPicture
            }

            KeloText {
                heading: true
                width: parent.width
                text: root.title
                font: Theme.text.headlineLarge
                color: Theme.colors.keloNavy
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            KeloText {
                width: parent.width
                visible: text.length > 0
                text: root.body
                font: Theme.text.bodyLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                lineHeight: 1.2
            }

            ParallelAnimation {
                running: true
                NumberAnimation { target: message; property: "opacity"; from: 0; to: 1; duration: 500; easing.type: Easing.OutCubic }
                NumberAnimation { target: message; property: "rise"; from: 40; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
        }
    }

    FilledButton {
        id: actionButton
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: footer.top
        anchors.bottomMargin: 16
        width: Math.min(implicitWidth, parent.width - 48)
        text: root.actionText
        opacity: (reveal.state.revealed ?? false) ? 1 : 0
        visible: opacity > 0
        enabled: reveal.state.revealed ?? false
        Behavior on opacity { NumberAnimation { duration: 200 } }
        onClicked: root.action()
    }

    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        showShadow: false
    }

    Component {
        id: assetPicture
        Image {
            source: Theme.asset(root.asset)
            sourceSize: Qt.size(root.pictureSize * 3, root.pictureSize * 3)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }

    Component {
        id: networkPicture
        CachedImage {
            imageUrl: root.imageUrl
            fit: Image.PreserveAspectFit
        }
    }
}
