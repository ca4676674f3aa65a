import QtQuick
import Kelo.Components

// The loaded list: title and explanation, then each body segment with a sideways row of
// its exercises, or the empty state when nothing is prescribed yet.
KeloScaffold {
    id: root

    signal open(int index)

    // [{label, tiles: [{title, imageUrl, index, prescribedExerciseId}]}]
    property var bodySegmentExercises: []
    property bool empty: false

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

            Item { width: 1; height: 32 }

            KeloText {
                heading: true
                width: parent.width
                text: "Prescriptions"
                font: Theme.text.headlineLarge
                color: Theme.colors.prescriptions
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 8 }

            KeloText {
                width: parent.width
                text: "Assessment-driven exercises curated for you. Try each one for a minute, or more!"
                font: Theme.text.bodyLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Item { width: 1; height: 64 }

            PrescriptionsEmptyList {
                width: parent.width
                visible: root.empty
                topPadding: 24
            }

            Repeater {
                model: root.bodySegmentExercises

                delegate: Column {
                    id: section

                    required property var modelData

                    width: column.width
                    spacing: 12
                    bottomPadding: 24

                    KeloText {
                        heading: true
                        width: parent.width
                        text: section.modelData.label
                        font: Theme.text.labelMedium
                        color: Theme.colors.keloBlack
                        elide: Text.ElideRight
                    }

                    ListView {
                        // Runs from edge to edge of the screen, starting in line with the label.
                        x: -column.x
                        width: scroller.width
                        height: contentItem.childrenRect.height
                        orientation: ListView.Horizontal
                        spacing: 12
                        leftMargin: column.x
                        rightMargin: column.x
                        boundsBehavior: Flickable.StopAtBounds
                        model: section.modelData.tiles

                        delegate: PrescribedExeciseItem {
                            required property var modelData

                            title: modelData.title
                            imageUrl: modelData.imageUrl
                            onTap: root.open(modelData.index)
                        }
                    }
                }
            }
        }
    }
}
