import QtQuick

// The first screen of a session: the phase it starts with and its count-down.
Item {
    property var workout: null
    readonly property var blocks: workout ? workout.workout_template_body.workout_blocks : []

    Column {
        anchors.centerIn: parent
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Phase 1 / " + blocks.length
            font.family: "Montserrat"
            font.pixelSize: 16
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: blocks.length > 0 ? blocks[0].block_name : ""
            font.family: "Montserrat"
            font.weight: Font.Bold
            font.pixelSize: 28
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "STARTING IN"
            font.family: "Montserrat"
            font.weight: Font.DemiBold
            font.pixelSize: 14
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "0:05"
            font.family: "Montserrat"
            font.weight: Font.Bold
            font.pixelSize: 56
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Powered by"
        font.family: "Montserrat"
        font.pixelSize: 12
    }
}
