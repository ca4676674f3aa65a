import QtQuick
import QtMultimedia
import Kelo.Components

// One prescribed exercise on its player: the count-down over the looping clip, spoken
// name, tip and timing cues, and the playback controls or the cue list below.
Item {
    id: root

    required property var prescribedExercise
    property var file: null
    property var customAction: null
    property var customLeaveAction: null
    property var index: null
    property bool showConfirmation: false

    readonly property var shown: model.state
    readonly property int animationDuration: 500

    PrescriptionContentModel {
        id: model
        prescribedExercise: root.prescribedExercise
        file: root.file
        index: root.index
        showConfirmation: root.showConfirmation
        customAction: root.customAction
        customLeaveAction: root.customLeaveAction
        videoSink: output.videoSink
    }

    // The platform back action asks too when the back control does.
    BackAction {
        enabled: root.showConfirmation
        onTriggered: model.tapBack()
    }

    KeloScaffold {
        anchors.fill: parent
        backgroundColor: Theme.colors.prescriptionsLight
        foregroundColor: Theme.colors.prescriptionsBackground
        heightTop: 140
        contentTopPadding: 140
        appBar: Component {
            Item {
                id: bar
                height: 78

                Loader {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    sourceComponent: root.showConfirmation ? askingBack : plainBack
                }

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    width: bar.width - 2 * (35 + 16)
                    height: title.implicitHeight + 20
                    radius: Theme.smallRadius
                    color: "white"

                    Column {
                        id: title
                        anchors.centerIn: parent
                        width: parent.width - 16
                        spacing: 2

                        KeloText {
                            heading: true
                            width: parent.width
                            text: "PRESCRIPTION"
                            font: Theme.text.labelMedium
                            color: Theme.colors.prescriptions
                            horizontalAlignment: Text.AlignHCenter
                        }
                        KeloText {
                            width: parent.width
                            text: root.shown.name ?? ""
                            font: Theme.text.titleMedium
                            color: Theme.colors.keloNavy
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }

                Column {
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 8

                    RoundedButton {
                        svg: "assets/icon_sound.svg"
                        name: "Sound"
                        onTap: model.tapSound()
                    }
                    RoundedButton {
                        svg: (root.shown.showCues ?? false) ? "assets/clock_icon.svg" : "assets/icon_info.svg"
                        name: "Info"
                        onTap: model.tapInfo()
                    }
                }
            }
        }

        Flickable {
            id: body
            anchors.fill: parent
            anchors.bottomMargin: bottomPanel.height + 24
            contentHeight: column.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: body.width

                Item {
                    id: timeBox
                    width: parent.width
                    height: (root.shown.showCues ?? false) ? 0 : time.implicitHeight + 16
                    clip: true
                    Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }

                    ExerciseCountdown {

                        id: time

                        anchors.horizontalCenter: parent.horizontalCenter

                        y: 8

                        time: root.shown.time ?? ""

                        announcement: root.shown.announcement ?? ""

                        announcements: root.shown.announcements ?? 0

                    }
                }

                Item {
                    id: videoBox
                    // A short screen has no room for a square as wide as itself above the
                    // controls: there the square takes the room that is left, so the clip
                    // shows whole.
                    readonly property real side: KeloModule.compact
                                                 ? Math.max(0, Math.min(parent.width, body.height - timeBox.height))
                                                 : parent.width
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: side
                    height: side

                    VideoLoading {
                        anchors.centerIn: parent
                        width: parent.width - 48
                        height: width
                        visible: !(root.shown.initialized ?? false) && !(root.shown.failed ?? false)
                    }

                    EmptyVideo {
                        anchors.centerIn: parent
                        width: parent.width - 48
                        height: width
                        visible: root.shown.failed ?? false
                    }

                    VideoOutput {
                        id: output
                        readonly property real ratio: Math.max(0.01, root.shown.aspectRatio ?? 1)
                        anchors.centerIn: parent
                        width: Math.min(parent.width, parent.height * ratio)
                        height: width / ratio
                        fillMode: VideoOutput.Stretch
                        visible: root.shown.initialized ?? false
                    }
                }
            }
        }

        Item {
            id: bottomPanel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            height: (root.shown.showCues ?? false) ? Math.min(270, cueList.implicitHeight) : controls.implicitHeight
            Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }

            VideoPlayerControls {
                id: controls
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                opacity: (root.shown.showCues ?? false) ? 0 : 1
                visible: opacity > 0
                enabled: !(root.shown.showCues ?? false)
                Behavior on opacity { NumberAnimation { duration: root.animationDuration } }
                isPlaying: root.shown.running ?? false
                doubleTapPreviousEnabled: root.shown.previousEnabled ?? false
                onTapPrevious: model.tapPrevious()
                onDoubleTapPrevious: model.doubleTapPrevious()
                onTapPlay: model.tapPlay()
                onTapForward: model.tapForward()
            }

            Flickable {
                id: cueScroll
                anchors.fill: parent
                contentHeight: cueList.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                opacity: (root.shown.showCues ?? false) ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: root.animationDuration } }

                InstructionsList {
                    id: cueList
                    width: cueScroll.width
                    instructions: root.shown.cues ?? []
                }
            }
        }
    }

    Component {
        id: plainBack
        CustomBackButton {}
    }

    Component {
        id: askingBack
        RoundedButton {
            svg: "assets/icon_arrow_back.svg"
            name: "Back"
            onTap: model.tapBack()
        }
    }
}
