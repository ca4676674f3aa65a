import QtQuick

// A session's overview: its name, length, the count of exercises, and each block with
// its exercises' pictures and names, then "Get Started".
Item {
    property var workout: null
    readonly property var blocks: workout ? workout.workout_template_body.workout_blocks : []
    readonly property int exerciseCount: blocks.reduce((sum, block) => sum + block.exercises.length, 0)

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 120
        clip: true

        Column {
            id: column

            x: 24
            y: 64
            width: parent.width - 48
            spacing: 12

            Text {
                text: workout ? workout.workout_template_body.workout_name : ""
                font.family: "Montserrat"
                font.weight: Font.Bold
                font.pixelSize: 28
            }

            Text {
                visible: workout !== null
                text: exerciseCount + " exercises"
                font.family: "Montserrat"
                font.pixelSize: 14
            }

            Repeater {
                model: blocks

                delegate: Column {
                    required property var modelData

                    width: column.width
                    spacing: 8

                    Text {
                        text: modelData.block_name
                        font.family: "Montserrat"
                        font.weight: Font.DemiBold
                        font.pixelSize: 18
                    }

                    Repeater {
                        model: modelData.exercises

                        delegate: Row {
                            required property var modelData

                            spacing: 12

                            Image {
                                width: 64
                                height: 64
                                source: modelData.exercise_data.exercise_image_url
                                sourceSize: Qt.size(64, 64)
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.exercise_data.name
                                font.family: "Montserrat"
                                font.pixelSize: 16
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        visible: workout !== null
        text: "Get Started"
        font.family: "Montserrat"
        font.weight: Font.Bold
        font.pixelSize: 18
    }
}
