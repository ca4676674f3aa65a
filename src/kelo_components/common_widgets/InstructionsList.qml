import QtQuick
import Kelo.Components

// A vertical timeline: one row per instruction, each marked by an outlined dot, the dots
// joined by a thin line.
Column {
    id: root

    property var instructions: []
    property color indicatorColor: Theme.colors.keloNavy

    Repeater {
        model: root.instructions

        Item {
            id: row

            required property int index
            required property string modelData
            readonly property real dotSize: 16

            width: root.width
            height: label.implicitHeight + 32

            Rectangle {
                // From the row's top to the dot: the line from the previous instruction.
                x: row.dotSize / 2 - 0.5
                width: 1
                height: row.height / 2 - row.dotSize / 2
                color: Theme.colors.keloBlack
                opacity: 0.5
                visible: row.index > 0
            }

            Rectangle {
                x: row.dotSize / 2 - 0.5
                y: row.height / 2 + row.dotSize / 2
                width: 1
                height: row.height / 2 - row.dotSize / 2
                color: Theme.colors.keloBlack
                opacity: 0.5
                visible: row.index < root.instructions.length - 1
            }

            StandardShadow {
                anchors.fill: dot
                kind: StandardShadow.Dot
                cornerRadius: width / 2
            }

            Rectangle {
                id: dot

                y: (row.height - height) / 2
                width: row.dotSize
                height: row.dotSize
                radius: width / 2
                color: "white"
                border.width: 1
                border.color: root.indicatorColor
            }

            KeloText {
                id: label

                x: row.dotSize + 16
                y: 16
                width: row.width - x
                text: row.modelData
                font: Theme.text.bodyMedium
                color: Theme.textColor
                wrapMode: Text.WordWrap
            }
        }
    }
}
