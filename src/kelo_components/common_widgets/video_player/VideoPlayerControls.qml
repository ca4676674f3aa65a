import QtQuick
import Kelo.Components

// Previous, play/pause and next over a beige bar. The bar keeps no state: the caller says
// whether its clip counts as playing.
//
//     VideoPlayerControls {
//         isPlaying: session.running
//         onTapPrevious: ...; onTapPlay: ...; onTapForward: ...
//         doubleTapPreviousEnabled: true; onDoubleTapPrevious: ...
//     }
Item {
    id: root

    property bool isPlaying: false
    // Whether a double tap on "previous" means something; without it a single tap answers
    // at once instead of waiting to see whether a second one follows.
    property bool doubleTapPreviousEnabled: false

    signal tapPrevious()
    signal doubleTapPrevious()
    signal tapPlay()
    signal tapForward()

    implicitWidth: parent ? parent.width : 390
    implicitHeight: 135

    StandardShadow {
        anchors.fill: parent
        kind: StandardShadow.Card
        cornerRadius: bar.radius
        opaqueBox: bar.color.a === 1
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        radius: Theme.mediumRadius
        color: Theme.colors.keloBeige
    }

    Item {
        id: buttons

        // Evenly spread: the same space before, between and after the three buttons.
        readonly property real gap: (width - previous.width - play.width - next.width) / 4

        anchors.centerIn: parent
        width: 250
        height: play.height

        RoundedButton {
            id: previous
            x: buttons.gap
            anchors.verticalCenter: parent.verticalCenter
            size: 48
            svg: "assets/previous_icon.svg"
            name: "Previous"
            doubleTapEnabled: root.doubleTapPreviousEnabled
            onTap: root.tapPrevious()
            onDoubleTap: root.doubleTapPrevious()
        }

        RoundedButton {
            id: play
            x: previous.x + previous.width + buttons.gap
            size: 96
            svg: root.isPlaying ? "assets/pause_icon.svg" : "assets/play_icon.svg"
            name: root.isPlaying ? "Pause" : "Play"
            onTap: root.tapPlay()
        }

        RoundedButton {
            id: next
            x: play.x + play.width + buttons.gap
            anchors.verticalCenter: parent.verticalCenter
            size: 48
            svg: "assets/next_icon.svg"
            name: "Next"
            onTap: root.tapForward()
        }
    }
}
