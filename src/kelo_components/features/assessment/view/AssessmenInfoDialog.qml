import QtQuick
import Kelo.Components

// The information sheet: the assessment's clip and its cues. It slides up over 1200 ms and
// back down over 600 ms, however it is closed: the barrier, the back action, the close
// button, or a drag down past half its height. A shorter drag lets it spring back.
Item {
    id: root

    property string videoUrl
    property var cues: []

    // 0 off screen, 1 fully up; the route stack fades the barrier with it.
    property real sheetProgress: 0
    readonly property bool closing: closeAnimation.running || closed
    property bool closed: false

    readonly property bool compact: KeloModule.compact
    readonly property int openDuration: 1200
    readonly property int closeDuration: 600

    // Leaves as it came: the time left scales with the way still to go, so a sheet dragged
    // half-way down takes half as long to close.
    function dismiss() {
        if (closing)
            return
        openAnimation.stop()
        dragArea.dragging = false
        closeAnimation.duration = Math.max(1, closeDuration * sheetProgress)
        closeAnimation.start()
    }

    function settle() {
        if (sheetProgress < 0.5) {
            dismiss()
            return
        }
        openAnimation.duration = Math.max(1, openDuration * (1 - sheetProgress))
        openAnimation.start()
    }

    implicitHeight: sheet.height
    height: implicitHeight

    Component.onCompleted: openAnimation.start()

    NumberAnimation {
        id: openAnimation
        target: root
        property: "sheetProgress"
        to: 1
        duration: root.openDuration
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: closeAnimation
        target: root
        property: "sheetProgress"
        to: 0
        duration: root.closeDuration
        easing.type: Easing.InCubic
        onFinished: {
            root.closed = true
            KeloModule.closePage()
        }
    }

    BackAction {
        onTriggered: root.dismiss()
    }

    Item {
        id: panel

        width: root.width
        height: root.height
        y: (1 - root.sheetProgress) * root.height

        Rectangle {
            id: sheet

            width: root.width
            height: column.height + 20
            radius: 20
            color: "white"

            // The lower corners stay square: the sheet sits on the screen's edge.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 20
                color: "white"
            }

            // Takes drags that start anywhere but on the cues (which scroll), and keeps
            // taps on the sheet from reaching the barrier behind it.
            MouseArea {
                id: dragArea

                property bool dragging: false
                property real pressY: 0
                property real pressProgress: 1

                anchors.fill: parent
                preventStealing: dragging

                function sceneY(mouse) {
                    return mapToItem(root, mouse.x, mouse.y).y
                }

                onPressed: mouse => {
                    pressY = sceneY(mouse)
                    pressProgress = root.sheetProgress
                }
                onPositionChanged: mouse => {
                    if (root.closing || root.height <= 0)
                        return
                    const moved = sceneY(mouse) - pressY
                    if (!dragging && Math.abs(moved) >= Qt.styleHints.startDragDistance) {
                        dragging = true
                        openAnimation.stop()
                    }
                    if (dragging)
                        root.sheetProgress = Math.max(0, Math.min(1, pressProgress - moved / root.height))
                }
                onReleased: {
                    if (dragging) {
                        dragging = false
                        root.settle()
                    }
                }
                onCanceled: {
                    if (dragging) {
                        dragging = false
                        root.settle()
                    }
                }
            }

            Column {
                id: column

                width: parent.width
                y: 12
                spacing: 16

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 1.5
                    color: Theme.colors.keloGrey
                }

                CachedVideoPlayer {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.compact ? 200 : 300
                    height: width
                    url: root.videoUrl
                }

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 48
                    height: root.compact ? 200 : 250
                    clip: true

                    Flickable {
                        anchors.fill: parent
                        contentHeight: instructions.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        // A short list leaves its drags to the sheet.
                        interactive: contentHeight > height

                        InstructionsList {
                            id: instructions
                            width: parent.width
                            instructions: root.cues
                            indicatorColor: Theme.colors.assessments
                        }
                    }
                }

                PoweredByBottom {
                    width: parent.width
                    showShadow: false
                }
            }
        }

        RoundedButton {
            visible: Theme.colors.showAssessmentPreviewCloseIcon
            x: root.width - 32 - width
            y: -16
            svg: "assets/icon_close.svg"
            name: "Close"
            onTap: root.dismiss()
        }
    }
}
