import QtQuick
import Kelo.Components

// Cards that open one at a time (by value): pressing a folded panel opens it and folds
// the open one, pressing the open panel folds it. expansionCallback(index, isExpanded)
// hears of every panel that opened or closed, the folded ones first.
//
//     KeloExpansionPanelList {
//         expansionCallback: (index, isExpanded) => ...
//         KeloExpansionPanelRadio { value: 1; canTapOnHeader: true; headerBuilder: Text { ... }; body: ... }
//     }
//
// Neighbouring panels are always one gap apart: a gap goes before each panel (but the
// first) whose predecessor is folded, and after each open panel (but the last).
Item {
    id: root

    // Item's own `children` holds what this list draws, so the panels have a name of their own.
    default property list<KeloExpansionPanelRadio> panels
    property var expansionCallback: null
    property color iconColor: Theme.colors.iconsColor
    property color expandIconColor: Theme.colors.successState
    readonly property var currentOpenValue: panelState.currentOpenValue
    readonly property real gap: 8

    function press(index) {
        panelState.press(index)
    }

    function isOpen(index) {
        return index >= 0 && index < panels.length && panels[index].value === panelState.currentOpenValue
    }

    implicitWidth: parent ? parent.width : 390
    implicitHeight: column.implicitHeight

    KeloExpansionPanelListState {
        id: panelState
        values: Array.prototype.map.call(root.panels, panel => panel.value)
        onExpansion: (index, isExpanded) => {
            if (typeof root.expansionCallback === "function")
                root.expansionCallback(index, isExpanded)
        }
    }

    Column {
        id: column
        width: root.width

        Repeater {
            model: root.panels.length

            delegate: Item {
                id: slot

                required property int index
                readonly property KeloExpansionPanelRadio panel: root.panels[index] ?? null
                readonly property bool open: panel !== null && panel.value === panelState.currentOpenValue
                readonly property bool previousOpen: index > 0
                                                     && root.panels[index - 1].value === panelState.currentOpenValue
                readonly property real gapBefore: index > 0 && !previousOpen ? root.gap : 0
                readonly property real gapAfter: open && index < root.panels.length - 1 ? root.gap : 0
                readonly property Item card: card

                objectName: "panel" + index
                width: column.width
                height: gapBefore + card.height + gapAfter
                visible: panel !== null

                // An elevation as a soft shadow below the card, deeper the higher it lies.
                StandardShadow {
                    x: card.x
                    y: card.y
                    width: card.width
                    height: card.height
                    cornerRadius: 10
                    visible: slot.panel !== null && slot.panel.elevation > 0 && Theme.shadowsVisible
                    color: "#33000000"
                    offsetX: 0
                    offsetY: slot.panel ? slot.panel.elevation * 0.75 : 0
                    blur: slot.panel ? slot.panel.elevation * 2 : 0
                }

                Rectangle {
                    id: card
                    objectName: "panelCard"
                    y: slot.gapBefore
                    width: slot.width
                    height: headerRow.height + bodyClip.height
                    radius: 10
                    color: slot.panel ? slot.panel.backgroundColor : "white"

                    Item {
                        id: headerRow
                        width: card.width
                        height: Math.max(headerSlot.height, mark.implicitHeight)
                        Accessible.role: Accessible.Button
                        Accessible.ignored: !tapArea.enabled
                        Accessible.onPressAction: if (tapArea.enabled) root.press(slot.index)

                        ExpandablePress {
                            id: press
                            pressed: tapArea.pressed
                        }

                        ExpandableSurface {
                            anchors.fill: parent
                            visible: press.level > 0
                            color: card.color
                            radius: card.radius
                            roundBottom: bodyClip.height <= 0
                            pressLevel: press.level
                        }

                        MouseArea {
                            id: tapArea
                            anchors.fill: parent
                            enabled: slot.panel !== null && slot.panel.canTapOnHeader
                            onClicked: root.press(slot.index)
                        }

                        Item {
                            id: headerSlot
                            width: headerRow.width - mark.width - mark.anchors.rightMargin
                            height: Math.max(48, headerLoader.implicitHeight)
                            anchors.verticalCenter: parent.verticalCenter
                            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

                            Loader {
                                id: headerLoader
                            objectName: "panelHeader"
                                width: parent.width
                                anchors.verticalCenter: parent.verticalCenter
                                sourceComponent: slot.panel ? slot.panel.headerBuilder : null
                            }

                            Binding {
                                target: headerLoader.item
                                property: "isExpanded"
                                value: slot.open
                                when: headerLoader.item !== null && headerLoader.item.isExpanded !== undefined
                            }
                        }

                        KeloExpandIcon {
                            id: mark
                            objectName: "panelMark"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            size: 35
                            padding: ({ left: 16, top: 24, right: 16, bottom: 24 })
                            isExpanded: slot.open
                            color: root.iconColor
                            expandedColor: root.expandIconColor
                            Accessible.role: Accessible.Graphic
                            Accessible.name: slot.open ? "Collapse" : "Expand"
                            Accessible.ignored: tapArea.enabled
                        }
                    }

                    // Cross-fades between nothing and the body while the height follows:
                    // nothing fades out over the first 60 % of the time, the body in over
                    // the last 60 %.
                    Item {
                        id: bodyClip
                        y: headerRow.height
                        width: card.width
                        height: 0
                        clip: true

                        Loader {
                            id: bodyLoader
                            width: parent.width
                            opacity: 0
                            visible: opacity > 0
                            sourceComponent: slot.panel ? slot.panel.body : null
                        }

                        states: State {
                            name: "open"
                            when: slot.open
                            PropertyChanges { target: bodyClip; height: bodyLoader.implicitHeight }
                            PropertyChanges { target: bodyLoader; opacity: 1 }
                        }

                        transitions: [
                            Transition {
                                to: "open"
                                ParallelAnimation {
                                    NumberAnimation {
                                        target: bodyClip; property: "height"; duration: 200
                                        easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                                    }
                                    SequentialAnimation {
                                        PauseAnimation { duration: 80 }
                                        NumberAnimation {
                                            target: bodyLoader; property: "opacity"; duration: 120
                                            easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                                        }
                                    }
                                }
                            },
                            Transition {
                                from: "open"
                                ParallelAnimation {
                                    NumberAnimation {
                                        target: bodyClip; property: "height"; duration: 200
                                        easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                                    }
                                    NumberAnimation {
                                        target: bodyLoader; property: "opacity"; duration: 120
                                        easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                                    }
                                }
                            }
                        ]
                    }
                }
            }
        }
    }
}
