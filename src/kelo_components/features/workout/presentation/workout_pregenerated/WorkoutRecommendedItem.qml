import QtQuick
import Kelo.Components

// One recommended mini: a card with its picture, its name beside its length, and its
// description in at most three lines. A tap opens it.
RoundedContainer {
    id: root

    property var workoutTemplate

    color: Theme.colorOr(Theme.colors.sessionsItemsBackground, "white")
    interactive: true
    implicitWidth: parent ? parent.width : 342
    implicitHeight: Math.max(picture.height, texts.implicitHeight) + 24
    Accessible.role: Accessible.Button
    Accessible.name: viewModel.state.name ?? ""
    Accessible.onPressAction: viewModel.open()
    onTap: viewModel.open()

    WorkoutItemModel {
        id: viewModel
        workoutTemplate: root.workoutTemplate
    }

    RoundedImage {
        id: picture

        x: 12
        y: 12
        width: 88
        height: 88
        radius: Theme.smallRadius
        imageUrl: viewModel.state.imageUrl ?? ""
        surfaceColor: root.color
    }

    Column {
        id: texts

        anchors.left: picture.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(name.implicitHeight, duration.implicitHeight)

            KeloText {
                id: name

                anchors.left: parent.left
                anchors.right: duration.left
                anchors.rightMargin: 8
                text: viewModel.state.name ?? ""
                font: Theme.text.titleSmall
                color: Theme.colors.keloNavy
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            KeloText {
                id: duration

                anchors.right: parent.right
                anchors.baseline: name.baseline
                text: viewModel.state.duration ?? ""
                font: Theme.text.labelSmall
                color: Theme.colors.session
            }
        }

        KeloText {
            width: parent.width
            text: viewModel.state.description ?? ""
            font: Theme.text.bodySmall
            color: Theme.colors.keloGrey
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
