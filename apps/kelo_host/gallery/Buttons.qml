import QtQuick
import Kelo.Components

// Round icon buttons, call-to-action buttons, the slider, check-box rows and the
// completed mark.
Rectangle {
    id: sheet

    component Caption: Text {
        font: Theme.text.labelSmall
        color: Theme.colors.keloGrey
        opacity: 0.8
    }

    width: 390
    height: 844
    color: Theme.colors.keloBeige

    Column {
        x: 24
        y: KeloModule.compact ? 20 : 48
        width: parent.width - 48
        spacing: KeloModule.compact ? 10 : 16

        Text {
            text: "Buttons"
            font: Theme.text.headlineLarge
            color: Theme.colors.keloNavy
        }

        Caption { text: "ROUNDED BUTTON · SHADOW / HIDE SHADOW" }
        Row {
            spacing: 16
            CustomBackButton { anchors.verticalCenter: parent.verticalCenter }
            CustomCloseButton {}
            RoundedButton { svg: "assets/icon_info.svg"; name: "Info" }
            RoundedButton { svg: "assets/icon_sound.svg"; name: "Sound" }
            RoundedButton { svg: "assets/icon_info.svg"; name: "Info"; hideShadow: true }
            RoundedButton { svg: "assets/play_icon.svg"; name: "Play"; size: 48; padding: 14; anchors.verticalCenter: parent.verticalCenter }
        }

        Caption { text: "CALL TO ACTION" }
        FilledButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "START ASSESSMENT"
        }
        FilledButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "CONTINUE"
            enabled: false
        }
        PlainTextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Skip for now"
        }
        OutlinedButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Maybe later"
        }

        Caption { text: "CUSTOM SLIDER" }
        CustomSlider {
            width: parent.width
            values: [3]
            min: 0
            max: 10
        }
        CustomSlider {
            width: parent.width
            values: [8]
            min: 0
            max: 10
        }

        Caption { text: "CIRCLE CHECKBOX LIST TILE" }
        Column {
            width: parent.width
            CircleCheckboxListTile {
                width: parent.width
                title: "Dumbbells"
                subtitle: "A pair of light to medium weights"
                value: true
            }
            CircleCheckboxListTile {
                width: parent.width
                title: "Resistance band"
                subtitle: "Any strength"
                color: Theme.colors.session
            }
        }

        Caption { text: "ICON STATUS" }
        Row {
            spacing: 20
            IconStatus { size: 16; anchors.verticalCenter: parent.verticalCenter }
            IconStatus { size: 24; anchors.verticalCenter: parent.verticalCenter }
            IconStatus { size: 40; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
