import QtQuick
import QtMultimedia
import Kelo.Components

// The session's current exercise on its player: block name above, the count-down over the
// looping clip, and the modality, the move count and the playback controls or the form
// tips below.
Item {
    id: root

    property var file: null

    readonly property var shown: model.state
    readonly property int animationDuration: 500
    readonly property bool showCues: shown.showCues ?? false

    WorkoutSessionShowExerciseScreenContentModel {
        id: model
        file: root.file
        videoSink: output.videoSink
        leaveDialogArguments: ({
            colorActions: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.session),
            colorTexts: Theme.colors.keloNavy
        })
    }

    BackAction {
        onTriggered: model.tapBack()
    }

    KeloScaffold {
        anchors.fill: parent
        backgroundColor: "white"
        foregroundColor: "white"
        heightTop: 120
        contentTopPadding: 120
        appBar: Component {
            Item {
                id: bar
                height: 96

                RoundedButton {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    svg: "assets/icon_arrow_back.svg"
                    name: "Back"
                    onTap: model.tapBack()
                }

                KeloText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    width: bar.width - 2 * (35 + 16)
                    text: root.shown.blockName ?? ""
                    font: Theme.text.labelLarge
                    color: Theme.colors.keloNavy
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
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
                        svg: root.showCues ? "assets/clock_icon.svg" : "assets/icon_info.svg"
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

                KeloText {
                    heading: true
                    width: parent.width
                    text: root.shown.name ?? ""
                    font: Theme.text.headlineMedium
                    color: Theme.colors.keloNavy
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }

                Item {
                    width: parent.width
                    height: root.showCues ? 0 : time.implicitHeight + 16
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
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: KeloModule.compact ? 200 : parent.width
                    height: width

                    LoadingFadingCircle {
                        anchors.centerIn: parent
                        visible: !(root.shown.initialized ?? false) && !(root.shown.failed ?? false)
                    }

                    EmptyVideo {
                        anchors.centerIn: parent
                        width: parent.width - 48
                        height: Math.min(width, parent.height)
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
            height: root.showCues ? Math.min(270, cueList.implicitHeight) : details.implicitHeight
            Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }

            Column {
                id: details
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 16
                opacity: root.showCues ? 0 : 1
                visible: opacity > 0
                enabled: !root.showCues
                Behavior on opacity { NumberAnimation { duration: root.animationDuration } }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 24

                    IconLabel {
                        asset: "assets/type_icon.svg"
                        label: root.shown.modality ?? ""
                    }
                    IconLabel {
                        asset: "assets/stat_icon.svg"
                        label: root.shown.move ?? ""
                    }
                }

                VideoPlayerControls {
                    width: parent.width
                    isPlaying: root.shown.running ?? false
                    doubleTapPreviousEnabled: root.shown.previousEnabled ?? false
                    onTapPrevious: model.tapPrevious()
                    onDoubleTapPrevious: model.doubleTapPrevious()
                    onTapPlay: model.tapPlay()
                    onTapForward: model.tapForward()
                }
            }

            Flickable {
                id: cueScroll
                anchors.fill: parent
                contentHeight: cueList.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                opacity: root.showCues ? 1 : 0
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
}
