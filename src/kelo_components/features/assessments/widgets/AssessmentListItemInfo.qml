import QtQuick
import Kelo.Components

// One entry of the assessments list: picture, title, description and the completed mark.
RoundedContainer {
    id: root

    property string title
    property string description
    property string imageUrl
    property bool isComplete: false

    implicitHeight: 106
    borderRadius: 20
    color: Theme.colorOr(Theme.colors.assessmentsItemsBackground, Theme.colors.keloBeige)
    interactive: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.tap()

    Row {
        x: 12
        width: root.width - 24
        height: root.height
        spacing: 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 82
            height: 82
            radius: 10
            color: "white"
            clip: true

            CachedImage {
                anchors.fill: parent
                imageUrl: root.imageUrl
                fit: Image.PreserveAspectFit
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 82 - 25 - 2 * parent.spacing
            spacing: 4

            KeloText {
                width: parent.width
                text: root.title
                font: Theme.text.titleSmall
                color: Theme.colors.keloBlack
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            KeloText {
                width: parent.width
                visible: text.length > 0
                text: root.description
                font: Theme.text.bodyMedium
                color: Theme.colors.keloGrey
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }

        // Made only for a completed entry: most of a list is not, and the mark is a shadow,
        // a disc and a drawn tick.
        OnDemandLoader {
            anchors.verticalCenter: parent.verticalCenter
            width: 25
            height: 25
            active: root.isComplete
            typeName: "IconStatus"
            onLoaded: item.size = 25
        }
    }
}
