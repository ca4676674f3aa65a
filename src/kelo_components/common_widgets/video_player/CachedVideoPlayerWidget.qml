import QtQuick
import QtMultimedia
import Kelo.Components

// The shared, muted, looping player of a URL, centred in a box `height` high (375 where
// the screens use it). Views of the same URL show one player.
Item {
    id: root

    required property string url

    readonly property string status: model.state.status ?? "loading"

    implicitWidth: parent ? parent.width : 390
    implicitHeight: 375

    CachedVideoPlayerWidgetModel {
        id: model
        url: root.url
        videoSink: output.videoSink
    }

    LoadingFadingCircle {
        anchors.centerIn: parent
        visible: root.status === "loading"
    }

    VideoOutput {
        id: output

        readonly property real ratio: Math.max(0.01, model.state.aspectRatio ?? 1)

        anchors.centerIn: parent
        width: Math.min(root.width, root.height * ratio)
        height: width / ratio
        fillMode: VideoOutput.Stretch
        visible: root.status === "ready"
    }

    EmptyVideo {
        anchors.fill: parent
        visible: root.status === "error"
    }
}
