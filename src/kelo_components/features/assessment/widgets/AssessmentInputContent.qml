import QtQuick
import Kelo.Components

// The body shared by the assessment page and the series page: question, optional
// directions, the input for the assessment's kind, and the action docked at the bottom.
// A new inputKey makes a fresh input with nothing picked.
Item {
    id: root

    signal valueChanged(string value)

    // inputViewOf(): {kind, videoUrl, values}
    property var input: ({})
    property Component question: null
    property Component directions: null
    // Only the multiple-choice input starts from it.
    property string selectedValue
    property string actionText
    // Whether the action is offered now; hidden (not disabled) otherwise.
    property bool actionVisible: false
    property bool busy: false
    property string inputKey
    // What the action button does; no button without one.
    property var action: null

    readonly property bool compact: KeloModule.compact
    readonly property real firstGap: compact ? 8 : 32
    readonly property real secondGap: compact ? 24 : 36
    readonly property real finalGap: 96
    // On a short screen, what the list leaves the input on one screen with the final gap
    // kept free for the docked button: the inputs with a clip shrink it to stay within.
    readonly property real inputRoom: compact ? scroller.height - firstGap - questionView.height - 8
                                                - directionsView.height - secondGap - finalGap
                                              : Infinity

    onInputKeyChanged: {
        valueInput.active = false
        valueInput.active = true
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column

            x: 24
            width: scroller.width - 48

            Item { width: 1; height: root.firstGap }

            Loader {
                id: questionView
                width: parent.width
                sourceComponent: root.question
            }

            Item { width: 1; height: 8 }

            Loader {
                id: directionsView
                width: parent.width
                active: root.directions !== null
                sourceComponent: root.directions
            }

            Item { width: 1; height: root.secondGap }

            Loader {
                id: valueInput

                width: parent.width
                sourceComponent: {
                    switch (root.input.kind) {
                    case "videoSlider": return videoSlider
                    case "multipleChoice": return multipleChoice
                    case "discreteSlider": return discreteSlider
                    case "dropdown": return dropDown
                    default: return null
                    }
                }
            }

            Item { width: 1; height: root.finalGap }
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: root.busy ? 50 : button.width
        height: 50

        LoadingFadingCircle {
            anchors.centerIn: parent
            visible: root.busy
            size: 50
        }

        FilledButton {
            id: button
            anchors.centerIn: parent
            visible: !root.busy && root.actionVisible && root.action !== null
            text: root.actionText
            onClicked: if (typeof root.action === "function") root.action()
        }
    }

    Component {
        id: dropDown
        DropDownValues {
            availableAssessmentValues: root.input.values ?? []
            onValueChanged: value => root.valueChanged(value)
        }
    }

    Component {
        id: videoSlider
        VideoSliderValues {
            availableHeight: root.inputRoom
            videoUrl: root.input.videoUrl ?? ""
            onValueChanged: value => root.valueChanged(value)
        }
    }

    Component {
        id: multipleChoice
        MultipleChoiceValues {
            availableHeight: root.inputRoom
            videoUrl: root.input.videoUrl ?? ""
            availableAssessmentValues: root.input.values ?? []
            initialValue: root.selectedValue
            onValueChanged: value => root.valueChanged(value)
        }
    }

    Component {
        id: discreteSlider
        DiscreteSliderValues {
            availableAssessmentValues: root.input.values ?? []
            onValueChanged: value => root.valueChanged(value)
        }
    }
}
