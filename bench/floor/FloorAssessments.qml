import QtQuick

// The assessments list: title, progress counter, every assessment with its picture, title
// and description.
Item {
    property var assessments: []
    property var values: []

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        clip: true

        Column {
            id: column

            x: 24
            width: parent.width - 48
            spacing: 12

            Item { width: 1; height: 104 }

            Text {
                width: parent.width
                text: "Assessments"
                font.family: "Montserrat"
                font.weight: Font.Bold
                font.pixelSize: 32
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                width: parent.width
                text: values.length + "/" + assessments.length + " complete"
                font.family: "Montserrat"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 72 }

            Repeater {
                model: assessments

                delegate: Rectangle {
                    required property var modelData

                    width: column.width
                    height: 106
                    radius: 20
                    color: "#F5F0E8"

                    Row {
                        x: 12
                        width: parent.width - 24
                        height: parent.height
                        spacing: 12

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 82
                            height: 82
                            source: modelData.assessment_thumbnail
                            sourceSize: Qt.size(82, 82)
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }

                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 82 - 25 - 2 * parent.spacing
                            spacing: 4

                            Text {
                                width: parent.width
                                text: modelData.label
                                font.family: "Montserrat"
                                font.weight: Font.DemiBold
                                font.pixelSize: 16
                                elide: Text.ElideRight
                            }

                            Text {
                                width: parent.width
                                text: modelData.description
                                font.family: "Montserrat"
                                font.pixelSize: 12
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
