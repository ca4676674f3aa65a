import QtQuick
import Kelo.Components

// The stacked scaffold (fixed back row) holding a list of check-box rows.
StackScaffold {
    width: 390
    height: 844
    backgroundColor: Theme.colors.sessionLight

    Column {
        x: 24
        width: parent.width - 48
        spacing: 16

        AppBarSpacing {}

        Text {
            text: "Your equipment"
            font: Theme.text.headlineLarge
            color: Theme.colors.keloNavy
        }

        Item { width: 1; height: 8 }

        RoundedContainer {
            width: parent.width
            height: list.height + 16

            Column {
                id: list

                x: 16
                y: 8
                width: parent.width - 32

                Repeater {
                    model: [
                        { title: "Dumbbells", subtitle: "A pair of light weights", value: true },
                        { title: "Kettlebell", subtitle: "8 to 16 kg", value: false },
                        { title: "Resistance band", subtitle: "Any strength", value: true },
                        { title: "Yoga mat", subtitle: "", value: false }
                    ]

                    CircleCheckboxListTile {
                        required property var modelData
                        width: list.width
                        title: modelData.title
                        subtitle: modelData.subtitle
                        value: modelData.value
                        color: Theme.colors.session
                    }
                }
            }
        }
    }
}
