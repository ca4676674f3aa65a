import QtQuick
import Kelo.Components

// The fall-back first screen: the two areas every host has, assessments and
// prescriptions. It has no close control; back shows only over another page.
Rectangle {
    id: root

    property string logo: "assets/kelo_logo_white.svg"
    // Decided when the page is drawn, as every back control is.
    property bool couldPop: false

    color: "white"
    Component.onCompleted: couldPop = KeloModule.navigator !== null && KeloModule.navigator.canPop

    DirectoryPageModel { id: pageModel }

    Flickable {
        id: scroller

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: appBar.bottom
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight + 48)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: body

            anchors.centerIn: parent
            width: parent.width
            spacing: 0

            KeloText {
                width: parent.width
                text: "Test your moves"
                font: Theme.text.bodyLarge
                color: Theme.textColor
                horizontalAlignment: Text.AlignHCenter
            }

            KeloText {
                heading: true
                width: parent.width
                text: "Assessments"
                font: Theme.text.headlineLarge
                color: Theme.colors.assessments
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 12 }

            DirectoryCard {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "Assessments"
                picture: "assets/assessments_thumbnail.png"
                rippleColor: Theme.colors.assessments
                onTap: pageModel.openAssessments()
            }

            Item { width: 1; height: 32 }

            KeloText {
                width: parent.width
                text: "Improve your moves"
                font: Theme.text.bodyLarge
                color: Theme.textColor
                horizontalAlignment: Text.AlignHCenter
            }

            KeloText {
                heading: true
                width: parent.width
                text: "Prescriptions"
                font: Theme.text.headlineLarge
                color: Theme.colors.prescriptions
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 12 }

            DirectoryCard {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "Prescriptions"
                picture: "assets/prescriptions_thumbnail.png"
                rippleColor: Theme.colors.prescriptions
                onTap: pageModel.openPrescriptions()
            }
        }
    }

    // Drawn after the body, so its shadow falls over the content scrolling beneath it.
    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 104

        StandardShadow {
            anchors.fill: parent
            // Elevation 3: a soft shade below the bar's lower edge; flat when shadows are hidden.
            color: "#3D000000"
            offsetX: 0
            offsetY: 2
            blur: 6
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.colors.keloNavy }
                GradientStop { position: 1; color: Theme.colors.assessments }
            }
        }

        ButtonBase {
            id: back

            visible: root.couldPop
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: logoImage.verticalCenter
            implicitWidth: 48
            implicitHeight: 48
            padding: 12
            Accessible.name: "Back"
            contentItem: Image {
                source: Theme.tinted("white", "assets/icon_arrow_back.svg")
                sourceSize: Qt.size(back.availableWidth * 3, back.availableHeight * 3)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            background: Rectangle {
                radius: width / 2
                color: "white"
                opacity: back.down ? 0.24 : 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
            onClicked: KeloModule.closePage()
        }

        Image {
            id: logoImage

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            // Centred in the bar's 56 units below the status bar.
            anchors.bottomMargin: (56 - height) / 2
            height: 16
            width: implicitHeight > 0 ? implicitWidth * height / implicitHeight : 0
            source: Theme.asset(root.logo)
            sourceSize.height: 48
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "KELO"
        }
    }

    PoweredByBottom {
        id: footer

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
