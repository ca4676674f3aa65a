import QtQuick
import Kelo.Components

// The overview of the generated workout: its area and name, four facts, its description
// and each block's exercises, with "Get Started" below.
Item {
    id: root

    SessionDetailsPageModel { id: viewModel }

    KeloScaffold {
        id: scaffold

        anchors.fill: parent
        backgroundColor: Theme.colors.sessionLight
        foregroundColor: Theme.colors.sessionsBackground
        // The sheet starts just under the name, so the info boxes stand on it.
        heightTop: Math.max(200, scaffold.contentTopPadding + infos.y - 22)
        contentTopPadding: 72
        appBar: Component {
            Item {
                height: 35
                CustomBackButton {}
            }
        }
        floatingActionButton: Component {
            FilledButton {
                text: "Get Started"
                enabled: viewModel.state.phase === "data"
                backgroundColor: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.session)
                onClicked: viewModel.getStarted()
            }
        }

        Flickable {
            id: scroller

            anchors.fill: parent
            contentWidth: width
            // Room below for the floating button.
            contentHeight: column.height + 104
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true

            Column {
                id: column

                x: 24
                width: scroller.width - 48
                spacing: 8

                Item { width: 1; height: 44 }

                KeloText {
                    width: parent.width
                    text: viewModel.state.areaOfBody ?? ""
                    font: Theme.text.labelLarge
                    color: Theme.colors.keloGrey
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                KeloText {
                    heading: true
                    width: parent.width
                    text: viewModel.state.name ?? ""
                    font: Theme.text.headlineLarge
                    color: Theme.colors.session
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }

                Item { width: 1; height: 44 }

                Grid {
                    id: infos

                    readonly property real cell: (width - columnSpacing) / 2

                    width: parent.width
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: root.infoRows

                        Rectangle {
                            required property var modelData

                            width: infos.cell
                            height: modelData.rowHeight
                            radius: Theme.smallRadius
                            // Pale session colour when the host gives none, so the box shows on the sheet.
                            color: Theme.colorOr(Theme.colors.sessionPreviewInfoBoxBackground, Theme.colors.sessionLight)

                            IconLabel {
                                x: 12
                                y: 14
                                width: parent.width - 24
                                asset: modelData.icon
                                label: modelData.label
                                iconSize: 24
                            }
                        }
                    }
                }

                Item { width: 1; height: 12 }

                KeloText {
                    width: parent.width
                    visible: text.length > 0
                    text: viewModel.state.description ?? ""
                    font: Theme.text.bodyMedium
                    color: Theme.textColor
                    wrapMode: Text.WordWrap
                }

                Repeater {
                    model: viewModel.state.blocks ?? []

                    Column {
                        id: block

                        required property var modelData

                        width: column.width
                        topPadding: 16
                        spacing: 10

                        KeloText {
                            heading: true
                            width: parent.width
                            text: block.modelData.name
                            font: Theme.text.titleMedium
                            color: Theme.colors.keloNavy
                            elide: Text.ElideRight
                        }

                        Repeater {
                            model: block.modelData.exercises

                            ListItemExercise {
                                required property var modelData
                                width: block.width
                                title: modelData.name
                                imageUrl: modelData.imageUrl
                                onPressed: KeloDialogs.show("WorkoutExerciseInfo",
                                                            { title: modelData.name, videoUrl: modelData.videoUrl })
                            }
                        }
                    }
                }
            }
        }
    }

    // The boxes of a row share the height of the taller one (equipment may take lines).
    readonly property var infoRows: {
        const boxes = viewModel.state.infos ?? []
        const lines = boxes.map(box => box.label.split("\n").length)
        return boxes.map((box, i) => {
            const pair = i % 2 === 0 ? i + 1 : i - 1
            const rowLines = Math.max(lines[i], lines[pair] ?? 1)
            return { icon: box.icon, label: box.label, rowHeight: 30 + rowLines * 22 }
        })
    }
}
