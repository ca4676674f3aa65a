import QtQuick
import Kelo.Components

// The loaded minis under the title "Your Sessions": a message when there are none, a
// grid of every mini when the host gave no categories, otherwise the recommended minis
// and one sideways row per category.
StackScaffold {
    id: root

    // SessionsPageModel's state with data.
    property var pregenerated: ({})
    readonly property string layout: pregenerated.layout ?? "empty"

    backgroundColor: Theme.colors.sessionLight
    foregroundColor: Theme.colors.sessionsBackground

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: column

            x: 24
            width: scroller.width - 48

            Item { width: 1; height: 52 }

            KeloText {
                heading: true
                width: parent.width
                text: "Your Sessions"
                font: Theme.text.headlineLarge
                color: Theme.colors.session
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 44 }

            KeloText {
                width: parent.width
                visible: root.layout === "empty"
                topPadding: 48
                text: "You don’t have any sessions yet!"
                font: Theme.text.bodyLarge
                color: Theme.colors.keloGrey
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Grid {
                id: grid

                readonly property real cell: (width - columnSpacing) / 2

                visible: root.layout === "grid"
                width: parent.width
                columns: 2
                columnSpacing: 16
                rowSpacing: 16

                Repeater {
                    model: root.layout === "grid" ? root.pregenerated.workouts : []

                    WorkoutItem {
                        required property var modelData
                        workoutTemplate: modelData
                        tileSize: grid.cell
                    }
                }
            }

            Column {
                visible: root.layout === "sections"
                width: parent.width
                spacing: 12

                KeloText {
                    heading: true
                    width: parent.width
                    text: "Recommended for you"
                    font: Theme.text.titleMedium
                    color: Theme.colors.keloNavy
                }

                Repeater {
                    model: root.layout === "sections" ? root.pregenerated.recommended : []

                    WorkoutRecommendedItem {
                        required property var modelData
                        width: column.width
                        workoutTemplate: modelData
                    }
                }

                Repeater {
                    model: root.layout === "sections" ? root.pregenerated.categories : []

                    Column {
                        id: section

                        required property var modelData

                        width: column.width
                        topPadding: 16
                        spacing: 12

                        KeloText {
                            heading: true
                            width: parent.width
                            text: section.modelData.name
                            font: Theme.text.titleMedium
                            color: Theme.colors.keloNavy
                            elide: Text.ElideRight
                        }

                        ListView {
                            // Runs from edge to edge of the screen, starting in line with the heading.
                            x: -column.x
                            width: scroller.width
                            height: contentItem.childrenRect.height
                            orientation: ListView.Horizontal
                            spacing: 12
                            leftMargin: column.x
                            rightMargin: column.x
                            boundsBehavior: Flickable.StopAtBounds
                            model: section.modelData.workouts

                            delegate: WorkoutItem {
                                required property var modelData
                                workoutTemplate: modelData
                                tileSize: 150
                            }
                        }
                    }
                }
            }
        }
    }
}
