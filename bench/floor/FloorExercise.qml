import QtQuick
import QtMultimedia

// An exercise page: its clip playing in a loop, the heading, the name and the count-down.
Item {
    property var exercise: null

    Text {
        id: heading

        y: 56
        width: parent.width
        text: "PRESCRIPTION"
        font.family: "Montserrat"
        font.weight: Font.Bold
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
    }

    MediaPlayer {
        id: player

        source: exercise ? exercise.exercise_video : ""
        loops: MediaPlayer.Infinite
        videoOutput: video
        onSourceChanged: play()
    }

    VideoOutput {
        id: video

        anchors.top: heading.bottom
        anchors.topMargin: 16
        width: parent.width
        height: parent.height * 0.55
        fillMode: VideoOutput.PreserveAspectFit
    }

    Text {
        anchors.top: video.bottom
        anchors.topMargin: 24
        width: parent.width
        visible: exercise !== null
        text: exercise ? exercise.name : ""
        font.family: "Montserrat"
        font.weight: Font.DemiBold
        font.pixelSize: 22
        horizontalAlignment: Text.AlignHCenter
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: parent.width
        visible: exercise !== null
        text: exercise ? "0:" + ("0" + exercise.recommended_duration).slice(-2) : ""
        font.family: "Montserrat"
        font.weight: Font.Bold
        font.pixelSize: 40
        horizontalAlignment: Text.AlignHCenter
    }
}
