import QtQuick
import Kelo.Components

// The session builder's question tiles (one open at a time, the last one locked until
// the one before it is answered) and the drop-down input's radio panels (the picked one
// open, its mark a tick).
Rectangle {
    id: sheet

    component Caption: Text {
        font: Theme.text.labelSmall
        color: Theme.colors.keloGrey
        opacity: 0.8
    }

    component PanelHeader: Text {
        property bool isExpanded: false
        leftPadding: 20
        font: Theme.text.titleMedium
        color: Theme.colors.keloNavy
        wrapMode: Text.Wrap
    }

    component Chip: Rectangle {
        property alias text: label.text
        property bool selected: false

        width: label.implicitWidth + 28
        height: 32
        radius: 16
        color: selected ? Theme.colors.sessionLight : "white"
        border.width: selected ? 2 : 1
        border.color: selected ? Theme.colors.session : "#E0E0E0"

        Text {
            id: label
            anchors.centerIn: parent
            font: Theme.text.titleMedium
            color: Theme.colors.keloNavy
        }
    }

    readonly property var questions: [
        { type: "Length", icon: "assets/clock_icon.svg", answers: "20 minutes" },
        { type: "Equipment", icon: "assets/weight_icon.svg", answers: "" },
        { type: "Body area", icon: "assets/icon_body.svg", answers: "" }
    ]

    width: 390
    height: 844
    color: Theme.colors.sessionLight

    Column {
        x: 24
        y: KeloModule.compact ? 20 : 48
        width: parent.width - 48
        spacing: 8

        Text {
            text: "Expandable"
            font: Theme.text.headlineLarge
            color: Theme.colors.keloNavy
        }

        Caption { text: "EXPANDED TILE LIST · ONE OPEN · LAST LOCKED" }
    }

    ExpandedTileList {
        id: tiles
        x: 8
        y: KeloModule.compact ? 70 : 112
        width: parent.width - 16
        itemCount: sheet.questions.length
        itemBuilder: ExpandedTile {
            id: tile
            readonly property var question: sheet.questions[index]
            enabled: index === 0 || sheet.questions[index - 1].answers !== ""
            opacity: enabled ? 1 : 0.55
            theme: ExpandedTileThemeData {
                headerColor: "white"
                headerPadding: ({ left: 16, top: 12, right: 12, bottom: 12 })
                contentPadding: ({ left: 16, top: 0, right: 16, bottom: 16 })
            }
            title: Row {
                spacing: 12
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.tinted(Theme.colors.iconsColor, tile.question.icon)
                    sourceSize: Qt.size(24, 24)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: tile.question.type
                        font: Theme.text.titleLarge
                        color: Theme.colors.keloNavy
                    }
                    Text {
                        visible: text !== ""
                        text: tile.question.answers
                        font: Theme.text.bodyMedium
                        color: Theme.colors.keloGrey
                    }
                }
            }
            trailing: tile.question.answers !== "" ? doneMark : null
            content: Column {
                spacing: 12
                Rectangle { width: parent.width; height: 1; color: "#EEEEEE" }
                Text {
                    width: parent.width
                    text: "What equipment do you have?"
                    font: Theme.text.bodyLarge
                    color: Theme.colors.keloBlack
                    wrapMode: Text.Wrap
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Chip { text: "None"; selected: true }
                    Chip { text: "Dumbbells" }
                    Chip { text: "Band" }
                }
            }
        }

        Component.onCompleted: {
            listState.controller(1).toggle()
            listState.tileToggled(1)
        }
    }

    Component {
        id: doneMark
        IconStatus { size: 24 }
    }

    Rectangle {
        id: lower
        y: tiles.y + tiles.height + 16
        width: parent.width
        height: parent.height - y + 20
        radius: 20
        color: Theme.colors.assessmentsBackground ?? "white"

        Caption {
            id: panelsCaption
            x: 24
            y: 20
            text: "RADIO PANELS · PICKED ONE OPEN"
        }

        KeloExpansionPanelList {
            id: panels
            x: 24
            y: panelsCaption.y + panelsCaption.height + 12
            width: parent.width - 48
            iconColor: Theme.colors.assessments
            expandIconColor: Theme.colors.successState

            KeloExpansionPanelRadio {
                value: 1
                canTapOnHeader: !panels.isOpen(0)
                backgroundColor: Theme.colors.keloBeige
                elevation: Theme.colors.hideDropShadow ? 0 : 3
                headerBuilder: PanelHeader { text: "Cannot reach the knee" }
                body: panelBody
            }
            KeloExpansionPanelRadio {
                value: 2
                canTapOnHeader: !panels.isOpen(1)
                backgroundColor: Theme.colors.keloBeige
                elevation: Theme.colors.hideDropShadow ? 0 : 3
                headerBuilder: PanelHeader { text: "Reaches mid-shin" }
                body: panelBody
            }
            KeloExpansionPanelRadio {
                value: 3
                canTapOnHeader: !panels.isOpen(2)
                backgroundColor: Theme.colors.keloBeige
                elevation: Theme.colors.hideDropShadow ? 0 : 3
                headerBuilder: PanelHeader { text: "Touches the toes" }
                body: panelBody
            }

            Component.onCompleted: press(1)
        }
    }

    Component {
        id: panelBody
        Item {
            implicitHeight: 100
            Rectangle {
                anchors.fill: parent
                anchors.margins: 0
                color: "white"
                radius: 10
                Rectangle { width: parent.width; height: 10; color: "white" }
                Image {
                    anchors.centerIn: parent
                    height: parent.height - 16
                    fillMode: Image.PreserveAspectFit
                    source: Theme.asset("assets/assessments_thumbnail.png")
                }
            }
        }
    }
}
