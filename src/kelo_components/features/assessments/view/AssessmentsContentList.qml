import QtQuick
import Kelo.Components

// The loaded list: title, progress counter, then each category with its entries.
KeloScaffold {
    id: root

    signal open(int categoryIndex, int entryIndex)

    // [{name, entries: [{title, description, imageUrl, isComplete}]}]
    property var assessmentsCategories: []
    property string counterText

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

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: column.height + 48
        // Scrolls (and bounces) even when everything fits.
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        clip: true

        Column {
            id: column

            x: 24
            width: scroller.width - 48
            spacing: 0

            Item { width: 1; height: 32 }

            KeloText {
                heading: true
                width: parent.width
                text: "Assessments"
                font: Theme.text.headlineLarge
                color: Theme.colors.assessments
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 8 }

            AssessmentCounter {
                width: parent.width
                text: root.counterText
            }

            Item { width: 1; height: 84 }

            Repeater {
                model: root.assessmentsCategories

                delegate: Column {
                    id: category

                    required property var modelData
                    required property int index

                    width: column.width
                    spacing: 12
                    bottomPadding: 24

                    KeloText {
                        heading: true
                        width: parent.width
                        visible: category.modelData.name.length > 0
                        text: category.modelData.name
                        font: Theme.text.labelMedium
                        color: Theme.colors.keloBlack
                        elide: Text.ElideRight
                    }

                    Repeater {
                        model: category.modelData.entries

                        delegate: AssessmentListItemInfo {
                            required property var modelData
                            required property int index

                            width: category.width
                            title: modelData.title
                            description: modelData.description
                            imageUrl: modelData.imageUrl
                            isComplete: modelData.isComplete
                            onTap: root.open(category.index, index)
                        }
                    }
                }
            }
        }
    }
}
