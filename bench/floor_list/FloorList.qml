import QtQuick

// The assessments list with nothing of the module's around it, drawing what the module's
// list draws: the coloured band behind the top with the back arrow, the page's title and
// count, then each category's name and its entries, each a card with a shadow, its
// picture, title and description, in the module's font at the module's sizes.
Flickable {
    id: root

    // [{name, entries: [{title, description, imageUrl}]}]
    property var categories: []
    property string counter
    property url backArrow

    contentHeight: column.height + 48
    contentWidth: width
    clip: true

    Rectangle {
        width: root.width
        height: 220
        color: "#dff3ee"
    }

    Image {
        x: 16
        y: 16
        width: 24
        height: 24
        source: root.backArrow
        sourceSize: Qt.size(24, 24)
    }

    Column {
        id: column

        x: 24
        width: root.width - 48
        topPadding: 104
        spacing: 12

        Text {
            width: parent.width
            text: "Assessments"
            font.family: "Montserrat"
            font.pixelSize: 26
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }

        Text {
            width: parent.width
            text: root.counter
            font.family: "Montserrat"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
        }

        Repeater {
            model: root.categories

            delegate: Column {
                id: category

                required property var modelData

                width: column.width
                spacing: 12

                Text {
                    width: parent.width
                    text: category.modelData.name
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }

                Repeater {
                    model: category.modelData.entries

                    delegate: Rectangle {
                        id: entry

                        required property var modelData

                        width: category.width
                        height: 106
                        radius: 20
                        color: "#f4efe9"

                        Rectangle {
                            x: 2
                            y: 3
                            z: -1
                            width: parent.width
                            height: parent.height
                            radius: parent.radius
                            color: "#29000000"
                        }

                        Image {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 82
                            height: 82
                            source: entry.modelData.imageUrl
                            sourceSize: Qt.size(82, 82)
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }

                        Column {
                            x: 106
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 143
                            spacing: 4

                            Text {
                                width: parent.width
                                text: entry.modelData.title
                                font.family: "Montserrat"
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }

                            Text {
                                width: parent.width
                                text: entry.modelData.description
                                font.family: "Montserrat"
                                font.pixelSize: 12
                                wrapMode: Text.WordWrap
                                elide: Text.ElideRight
                                maximumLineCount: 2
                            }
                        }
                    }
                }
            }
        }
    }
}
