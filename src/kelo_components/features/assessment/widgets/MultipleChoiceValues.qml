import QtQuick
import Kelo.Components

// A button per value, in two columns under the clip (one column without a clip). A series
// question shows its stored answer picked.
Column {
    id: root

    signal valueChanged(string value)

    property string videoUrl
    // [{id, description, value, image}]
    property var availableAssessmentValues: []
    // The stored answer, when there is one.
    property string initialValue
    property string selectedValue: initialValue

    readonly property bool themed: Theme.isSet(Theme.colors.assessmentInputButtonActivated)
    readonly property int columns: videoUrl.length > 0 ? 2 : 1
    // The height the page can give the clip and the choices together. The clip's box
    // gives way, keeping its shape, so that the choices stay in it, down to a smallest box.
    property real availableHeight: Infinity
    readonly property real videoHeight: Math.max(120, Math.min(235, availableHeight - spacing - grid.height))

    spacing: 24

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.videoUrl.length > 0
        width: 250 * height / 235
        height: root.videoHeight

        Loader {
            anchors.fill: parent
            active: root.videoUrl.length > 0
            sourceComponent: CachedVideoPlayerWidget {
                url: root.videoUrl
                height: root.videoHeight
            }
        }
    }

    Grid {
        id: grid

        width: root.width
        columns: root.columns
        columnSpacing: 8
        rowSpacing: 16

        Repeater {
            model: root.availableAssessmentValues

            delegate: ButtonBase {
                id: choice

                required property var modelData
                readonly property bool picked: modelData.value === root.selectedValue

                width: (grid.width - (root.columns - 1) * grid.columnSpacing) / root.columns
                height: 80
                text: modelData.description
                onClicked: {
                    root.selectedValue = modelData.value
                    root.valueChanged(modelData.value)
                }

                background: Item {
                    StandardShadow {
                        anchors.fill: parent
                        kind: StandardShadow.Button
                        cornerRadius: 10
                        offsetY: 1
                        blur: 3
                        visible: !Theme.colors.hideDropShadow
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: root.themed ? (choice.picked ? Theme.colors.assessmentInputButtonActivated
                                                            : (Theme.colorOr(Theme.colors.assessmentInputButtonDeactivated, "white")))
                                           : "white"
                        border.width: !root.themed && choice.picked ? 2 : 0
                        border.color: Theme.colors.assessments
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: "black"
                        opacity: choice.down ? 0.06 : 0
                    }
                }

                contentItem: Text {
                    leftPadding: 8
                    rightPadding: 8
                    text: choice.text
                    font: Theme.text.bodyLarge
                    color: choice.picked ? Theme.colors.assessments : Theme.colors.keloBlack
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
        }
    }
}
