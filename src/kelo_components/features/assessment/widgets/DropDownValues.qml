import QtQuick
import Kelo.Components

// One panel per value, at most one open; opening a panel picks its value, and the picked
// panel stays open until another one is opened.
Item {
    id: root

    signal valueChanged(string value)

    // [{id, description, value, image}]
    property var availableAssessmentValues: []
    property string selectedValue
    property int selectedId: -1

    readonly property bool themed: Theme.isSet(Theme.colors.assessmentInputDropdownActivated)

    implicitHeight: panels.implicitHeight

    function colorFor(id) {
        if (!themed)
            return Theme.colors.keloBeige
        return id === selectedId ? Theme.colors.assessmentInputDropdownActivated
                                 : (Theme.colorOr(Theme.colors.assessmentInputDropdownDeactivated, Theme.colors.keloBeige))
    }

    KeloExpansionPanelList {
        id: panels

        width: root.width
        iconColor: Theme.colors.assessments
        expandIconColor: Theme.colors.successState
        expansionCallback: (index, isExpanded) => {
            if (!isExpanded)
                return
            const picked = root.availableAssessmentValues[index]
            root.selectedId = picked.id
            root.selectedValue = picked.value
            root.valueChanged(picked.value)
        }
    }

    Component {
        id: panelComponent

        KeloExpansionPanelRadio {
            id: panel

            property string description
            property string image

            canTapOnHeader: value !== root.selectedId
            backgroundColor: root.colorFor(value)
            elevation: Theme.colors.hideDropShadow ? 0 : 3
            headerBuilder: Component {
                KeloText {
                    leftPadding: 16
                    rightPadding: 8
                    topPadding: 12
                    bottomPadding: 12
                    text: panel.description
                    font: Theme.text.titleSmall
                    color: Theme.colors.keloBlack
                    wrapMode: Text.WordWrap
                }
            }
            body: Component {
                Item {
                    id: bodyBox

                    readonly property real cornerRadius: 10

                    // The picture stops short of the curved lower corners, so they show
                    // whatever the picture is.
                    implicitHeight: picture.height + cornerRadius

                    Rectangle {
                        anchors.fill: parent
                        radius: bodyBox.cornerRadius
                        color: "white"
                    }

                    Rectangle {
                        width: parent.width
                        height: parent.height - bodyBox.cornerRadius
                        color: "white"
                    }

                    CachedImage {
                        id: picture
                        width: parent.width
                        height: width * 0.6
                        imageUrl: panel.image
                        fit: Image.PreserveAspectFit
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        const made = []
        for (const entry of availableAssessmentValues)
            made.push(panelComponent.createObject(root, {value: entry.id, description: entry.description,
                                                         image: entry.image}))
        panels.panels = made
    }
}
