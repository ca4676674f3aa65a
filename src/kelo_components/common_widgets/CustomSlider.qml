import QtQuick
import QtQuick.Controls.Basic
import Kelo.Components

// A single-handle slider on a thick rounded track; the part before the handle is a
// gradient. Reports the value only when a drag ends.
Slider {
    id: root

    // (handle index, new lower value, new upper value); a single handle reports its
    // value as both.
    signal dragCompleted(int handlerIndex, real lowerValue, real upperValue)

    // The position, as the first element.
    property var values: [0]
    property alias min: root.from
    property alias max: root.to

    readonly property color activeColor: Theme.colorOr(Theme.colors.sliderInputColor, Theme.colors.assessments)
    readonly property color inactiveColor: Theme.colorOr(Theme.colors.sliderInputBackgroundColor, "#F6E0A6")
    readonly property color handleColor: Theme.colorOr(Theme.colors.sliderInputIconColor, Theme.colors.assessments)

    from: 0
    to: 100
    value: values.length > 0 ? values[0] : from
    implicitWidth: 300
    implicitHeight: 48
    leftPadding: 0
    rightPadding: 0
    live: true
    Accessible.name: "Slider"

    onPressedChanged: {
        if (!pressed)
            dragCompleted(0, value, value)
    }
    // Arrow keys move it a step at a time, each step a finished move.
    onMoved: {
        if (!pressed)
            dragCompleted(0, value, value)
    }

    background: Item {
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 24

        StandardShadow {
            anchors.fill: parent
            kind: StandardShadow.Mark
            cornerRadius: height / 2
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.inactiveColor
        }

        Rectangle {
            width: Math.max(height, root.handle.x + root.handle.width / 2)
            height: parent.height
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.inactiveColor }
                GradientStop { position: 1; color: root.activeColor }
            }
        }
    }

    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        width: 44
        height: 44
        radius: width / 2
        color: root.handleColor
        scale: root.pressed ? 1.06 : 1
        Behavior on scale { NumberAnimation { duration: 120 } }

        StandardShadow {
            anchors.fill: parent
            z: -1
            kind: StandardShadow.Mark
            cornerRadius: width / 2
        }

        Row {
            anchors.centerIn: parent
            spacing: -1

            Image {
                width: 15
                height: 15
                source: Theme.tinted("white", "assets/icon_arrow_back.svg")
                sourceSize: Qt.size(45, 45)
                smooth: true
            }

            Image {
                width: 15
                height: 15
                source: Theme.tinted("white", "assets/icon_arrow_back.svg")
                sourceSize: Qt.size(45, 45)
                mirror: true
                smooth: true
            }
        }
    }
}
