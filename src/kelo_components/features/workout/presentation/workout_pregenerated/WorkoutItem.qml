import QtQuick
import Kelo.Components

// One mini: its picture in a rounded card and its name below, in at most two lines. A
// tap opens it. The mini comes in as its template and lives in a scope of its own.
Item {
    id: root

    property var workoutTemplate
    property real tileSize: 150

    implicitWidth: tileSize
    implicitHeight: name.y + name.height
    Accessible.role: Accessible.Button
    Accessible.name: viewModel.state.name ?? ""
    Accessible.onPressAction: viewModel.open()

    WorkoutItemModel {
        id: viewModel
        workoutTemplate: root.workoutTemplate
    }

    StandardShadow {
        anchors.fill: picture
        kind: StandardShadow.Card
        cornerRadius: Theme.mediumRadius
    }

    RoundedImage {
        id: picture

        width: root.tileSize
        height: root.tileSize
        imageUrl: viewModel.state.imageUrl ?? ""
        // The items stand on the sheet.
        surfaceColor: Theme.colorOr(Theme.colors.sessionsBackground, "white")

        Rectangle {
            anchors.fill: parent
            radius: Theme.mediumRadius
            color: "black"
            opacity: tapArea.pressed ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    KeloText {
        id: name

        y: root.tileSize + 8
        width: root.tileSize
        // Two lines are always kept, so the items of a row line up.
        height: 2 * lineHeight
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(fontInfo.lineSpacing)
        text: viewModel.state.name ?? ""
        font: Theme.text.titleSmall
        color: Theme.colors.keloBlack
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight

        FontMetrics {
            id: fontInfo
            font: name.font
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        onClicked: viewModel.open()
    }
}
