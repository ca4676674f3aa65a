import QtQuick
import QtMultimedia
import Kelo.Components

// One clip with its own player: from the cached file when given, otherwise streamed from
// `url`, looping with its own sound; a clip that cannot be played shows as missing. The
// player goes with the view.
Item {
    id: root

    required property string url
    // The cached-file entry ({url, path, sizeBytes}), or null to stream.
    property var file: null

    readonly property bool initialized: model.state.initialized ?? false
    readonly property bool failed: model.state.failed ?? false

    implicitWidth: 300
    implicitHeight: 300

    KeloVideoPlayerModel {
        id: model
        url: root.url
        file: root.file
        videoSink: output.videoSink
    }

    VideoLoading {
        anchors.fill: parent
        visible: !root.initialized && !root.failed
    }

    EmptyVideo {
        anchors.fill: parent
        visible: root.failed
    }

    VideoOutput {
        id: output

        readonly property real ratio: Math.max(0.01, model.state.aspectRatio ?? 1)

        anchors.centerIn: parent
        width: Math.min(root.width, root.height * ratio)
        height: width / ratio
        fillMode: VideoOutput.Stretch
        visible: root.initialized
    }
}
