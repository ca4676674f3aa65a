import QtQuick
import Kelo.Components

// Shown in place of a page whose data did not load. The failure's own text never shows.
// "GO BACK" runs the caller's `customAction` first (when given), then closes this page, or
// leaves the module when it is the only one.
KeloScaffold {
    id: root

    property var customAction: null

    backgroundColor: Qt.rgba(0xF0 / 255, 0x54 / 255, 0x49 / 255, 0.1)
    foregroundColor: "white"
    heightTop: 200
    contentTopPadding: 72

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24

        AppBarSpacing {}

        RoundedContainer {
            width: parent.width
            height: 230

            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 48

                KeloText {
                    heading: true
                    width: parent.width
                    text: "Something went wrong."
                    font.family: Theme.text.headlineSmall.family
                    font.pixelSize: Theme.text.headlineSmall.pixelSize
                    font.weight: 800
                    color: Theme.colors.keloNavy
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                FilledButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    text: "GO BACK"
                    onClicked: {
                        if (typeof root.customAction === "function")
                            root.customAction()
                        KeloModule.closePage()
                    }
                }
            }
        }
    }
}
