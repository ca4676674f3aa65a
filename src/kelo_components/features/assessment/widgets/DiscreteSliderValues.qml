import QtQuick
import Kelo.Components

// A slider over the values, showing the picture and description of the one under the
// handle. Nothing is picked until a drag ends, also on the first position. Without any
// value there is nothing to show or pick.
Column {
    id: root

    signal valueChanged(string value)

    // [{id, description, value, image}]
    property var availableAssessmentValues: []
    readonly property var imageList: availableAssessmentValues.map(entry => entry.image)
    readonly property var descriptionList: availableAssessmentValues.map(entry => entry.description)
    property real currentSliderValue: 1

    readonly property bool compact: KeloModule.compact
    readonly property int shownIndex: Math.max(0, Math.min(imageList.length - 1, Math.floor(currentSliderValue) - 1))

    visible: availableAssessmentValues.length > 0
    spacing: 0

    CachedImage {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, root.compact ? 375 : 430)
        height: root.compact ? 235 : 280
        imageUrl: root.imageList[root.shownIndex] ?? ""
        fit: Image.PreserveAspectFit
    }

    Item { width: 1; height: root.compact ? 24 : 60 }

    KeloText {
        width: root.width
        text: root.descriptionList[root.shownIndex] ?? ""
        font: Theme.text.bodyLarge
        color: Theme.colors.keloBlack
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { width: 1; height: root.compact ? 24 : 60 }

    CustomSlider {
        width: root.width
        min: 1
        max: Math.max(1, root.availableAssessmentValues.length)
        stepSize: 1
        snapMode: CustomSlider.SnapAlways
        values: [root.currentSliderValue]
        // Picture, description and answer all change when the handle is let go, not while
        // it moves.
        onDragCompleted: (index, lower) => {
            root.currentSliderValue = lower
            const picked = root.availableAssessmentValues[root.shownIndex]
            if (picked)
                root.valueChanged(picked.value)
        }
    }
}
