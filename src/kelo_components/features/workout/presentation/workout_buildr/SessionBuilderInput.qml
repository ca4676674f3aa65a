import QtQuick
import Kelo.Components

// The four questions as tiles, one open at a time, each open only once the question
// before it has an answer; "BUILD SESSION" below them.
KeloScaffold {
    id: root

    signal toggle(int questionId, int answerId)
    signal build()

    // SessionBuilderPageModel's questions.
    property var questions: []
    property bool buildEnabled: false
    // A new key draws the list anew, with every tile closed.
    property string listKey

    backgroundColor: Theme.colors.sessionLight
    foregroundColor: Theme.colors.sessionsBackground
    heightTop: 200
    contentTopPadding: 72
    appBar: Component {
        Item {
            height: 35
            CustomBackButton {}
        }
    }
    floatingActionButton: Component {
        FilledButton {
            text: "BUILD SESSION"
            enabled: root.buildEnabled
            backgroundColor: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.session)
            onClicked: root.build()
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        // Room below for the floating button.
        contentHeight: column.height + 96
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: column

            width: scroller.width

            Item { width: 1; height: 52 }

            KeloText {
                heading: true
                width: parent.width
                text: "Session Builder"
                font: Theme.text.headlineLarge
                color: Theme.colors.session
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 36 }

            Repeater {
                model: [root.listKey]

                ExpandedTileList {
                    objectName: modelData
                    width: column.width
                    interactive: false
                    itemCount: root.questions.length
                    maxOpened: 1
                    itemBuilder: questionTile
                }
            }
        }
    }

    Component {
        id: questionTile

        ExpandedTile {
            id: tile

            readonly property var question: root.questions[index] ?? ({})

            objectName: "question-" + (question.id ?? index)
            enabled: question.enabled ?? false
            opacity: enabled ? 1 : 0.55
            theme: ExpandedTileThemeData {
                headerColor: Theme.colorOr(Theme.colors.sessionsItemsBackground, "white")
                contentBackgroundColor: Theme.colorOr(Theme.colors.sessionsItemsBackground, "white")
                headerPadding: ({ horizontal: 16, vertical: 14 })
                contentPadding: ({ left: 16, right: 16, bottom: 20 })
            }

            title: Component {
                Row {
                    spacing: 14
                    Accessible.name: tile.question.type ?? ""

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        source: tile.question.icon ? Theme.tinted(Theme.colors.iconsColor, tile.question.icon) : ""
                        sourceSize: Qt.size(84, 84)
                        fillMode: Image.PreserveAspectFit
                    }

                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        KeloText {
                            text: tile.question.type ?? ""
                            font: Theme.text.titleMedium
                            color: Theme.colors.keloNavy
                        }

                        KeloText {
                            visible: text.length > 0
                            text: tile.question.answersSelected ?? ""
                            font: Theme.text.bodySmall
                            color: Theme.colors.keloGrey
                        }
                    }
                }
            }

            trailing: Component {
                Item {
                    implicitWidth: 24
                    implicitHeight: 24

                    IconStatus {
                        visible: tile.question.answered ?? false
                        size: 24
                    }
                }
            }

            content: Component {
                Column {
                    spacing: 14

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: "#E6E6E6"
                    }

                    KeloText {
                        width: parent.width
                        text: tile.question.question ?? ""
                        font: Theme.text.bodyMedium
                        color: Theme.textColor
                        wrapMode: Text.WordWrap
                    }

                    Flow {
                        id: choices

                        readonly property real cell: (width - spacing) / 2

                        width: parent.width
                        spacing: 10

                        Repeater {
                            model: tile.question.answers ?? []

                            CustomRectableButton {
                                required property var modelData
                                buttonSize: Qt.size(choices.cell, 46)
                                text: modelData.description
                                selected: modelData.selected
                                onTap: root.toggle(tile.question.id, modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
