import QtQuick
import QtMultimedia
import Kelo.Components

// The answer is a moment of the clip: the clip never plays, the slider moves it, and the
// whole seconds where a drag ends are the value. Nothing shows until the clip is ready.
Column {
    id: root

    signal valueChanged(string value)

    property string videoUrl

    readonly property bool ready: model.state.ready ?? false
    // The height the page can give the clip and the slider together. The clip gives way
    // so that the slider stays in it, down to a smallest clip.
    property real availableHeight: Infinity
    readonly property real videoHeight: Math.max(120, Math.min(360, availableHeight - spacing - slider.height))

    spacing: 30

    VideoSliderValuesModel {
        id: model
        videoUrl: root.videoUrl
        videoSink: output.videoSink
    }

    VideoOutput {
        id: output

        readonly property real ratio: Math.max(0.01, model.state.aspectRatio ?? 1)

        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.ready
        width: Math.min(root.width, root.videoHeight * ratio)
        height: root.ready ? width / ratio : 0
        fillMode: VideoOutput.PreserveAspectFit
    }

    CustomSlider {
        id: slider
        width: root.width
        visible: root.ready
        min: 0
        max: model.state.maxSeconds ?? 0
        values: [0]
        onDragCompleted: (index, lower) => root.valueChanged(model.pick(lower))
    }
}
