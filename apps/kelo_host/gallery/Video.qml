import QtQuick
import Kelo.Components

// Video views without a clip: the loading placeholder, the empty view, the shared player
// while it loads, and the playback bar in both of its states.
Rectangle {
    width: 390
    height: 844
    color: "white"
    clip: true

    Column {
        x: 16
        y: KeloModule.compact ? 16 : 40
        width: parent.width - 32
        spacing: KeloModule.compact ? 10 : 16

        Row {
            spacing: 16

            VideoLoading {
                width: 171
                height: KeloModule.compact ? 180 : 280
            }

            EmptyVideo {
                width: 171
                height: KeloModule.compact ? 180 : 280
            }
        }

        EmptyVideo {
            width: parent.width
            height: KeloModule.compact ? 90 : 140
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        spacing: KeloModule.compact ? 10 : 16

        VideoPlayerControls {
            width: parent.width
            isPlaying: true
        }

        VideoPlayerControls {
            width: parent.width
            isPlaying: false
        }
    }
}
