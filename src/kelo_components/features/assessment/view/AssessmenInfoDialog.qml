import QtQuick
import Kelo.Components

// The information sheet: the assessment's clip and its cues. It slides up over 1200 ms.
Item {
    id: root

    property string videoUrl
    property var cues: []

    readonly property bool compact: KeloModule.compact

    implicitHeight: sheet.height
    height: implicitHeight

    transform: Translate { id: slide; y: root.height }
    Component.onCompleted: entrance.start()

    NumberAnimation {
        id: entrance
        target: slide
        property: "y"
        to: 0
        duration: 1200
        easing.type: Easing.OutCubic
    }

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

        // Taps on the sheet must not reach the barrier behind it.
        MouseArea {
            anchors.fill: parent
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
        visible: Theme.colors.showAssessmentPreviewCloseIcon ?? false
        x: root.width - 32 - width
        y: -16
        svg: "assets/icon_close.svg"
        name: "Close"
        onTap: KeloModule.closePage()
    }
}
