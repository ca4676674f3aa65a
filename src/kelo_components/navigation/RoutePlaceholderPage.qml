import QtQuick
import Kelo.Components

// Stands in for a screen the module does not have yet, naming its route.
Rectangle {
    id: page

    required property string routeName
    // The bar offers Back only over another page; the close control leaves either way.
    property bool couldPop: false

    color: Theme.background
    Component.onCompleted: couldPop = KeloModule.navigator !== null && KeloModule.navigator.canPop

    Rectangle {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 104
        color: Theme.primary

        ButtonBase {
            id: back

            visible: page.couldPop
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: title.verticalCenter
            implicitWidth: 48
            implicitHeight: 48
            padding: 12
            text: "Back"
            Accessible.name: "Back"
            contentItem: Image {
                source: Theme.tinted("white", "assets/icon_arrow_back.svg")
                sourceSize: Qt.size(back.availableWidth * 3, back.availableHeight * 3)
                fillMode: Image.PreserveAspectFit
            }
            onClicked: KeloModule.closePage()
        }

        KeloText {
            heading: true
            id: title

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            text: page.routeName
            font: Theme.appBar.font
            color: Theme.onPrimary
        }

        CloseSdkButton {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: title.verticalCenter
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 8

        KeloText {
            width: parent.width
            text: page.routeName
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.headlineSmall
            color: Theme.colors.keloNavy
        }

        KeloText {
            width: parent.width
            text: "This screen is on its way."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.text.bodyMedium
            color: Theme.colors.keloGrey
        }
    }

    PoweredByBottom {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
