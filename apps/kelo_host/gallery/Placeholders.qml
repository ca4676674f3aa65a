import QtQuick
import Kelo.Components

// The three loading placeholders under the moving shine, and the small spinner.
Rectangle {
    id: sheet

    width: 390
    height: 844
    color: "white"
    clip: true

    LoadingShine {
        y: KeloModule.compact ? 24 : 56
        width: parent.width
        height: parent.height

        Column {
            width: parent.width
            spacing: 16

            TitlePlaceholder {}

            GridContentPlaceholder {
                x: 16
            }

            Column {
                x: 16
                Repeater {
                    model: 3
                    ListTileContentPlaceholder {}
                }
            }

            TitlePlaceholder {}
        }
    }

    LoadingFadingCircle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
    }
}
