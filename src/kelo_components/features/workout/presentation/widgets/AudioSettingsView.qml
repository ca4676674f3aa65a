import QtQuick
import Kelo.Components

// The body both audio settings dialogs share: title, explanation, one check-box row per
// switch of the player's own settings, and the confirm button.
Column {
    id: root

    signal confirm()

    property int player: AudioSettingsContentModel.Workout
    property string explanation
    property string confirmText

    spacing: 0

    AudioSettingsContentModel {
        id: model
        player: root.player
    }

    KeloText {
        heading: true
        width: root.width
        text: "Audio Settings"
        font: Theme.text.headlineMedium
        color: Theme.colors.keloNavy
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { width: 1; height: 12 }

    KeloText {
        width: root.width
        text: root.explanation
        font: Theme.text.bodyLarge
        color: Theme.colors.keloNavy
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { width: 1; height: 16 }

    // A row reports the value it would change to; the switch flips whatever that is, so
    // a row drawn from a stale state still changes exactly once per tap.
    CircleCheckboxListTile {
        width: root.width
        title: "Exercise Name"
        subtitle: "Exercise name at beginning of set"
        color: Theme.colors.keloNavy
        value: model.state.audioName ?? true
        onChanged: model.setAudioName()
    }

    CircleCheckboxListTile {
        width: root.width
        title: "Timing Cues"
        subtitle: "Countdowns and half-way notifications"
        color: Theme.colors.keloNavy
        value: model.state.timingCues ?? true
        onChanged: model.setTimingCues()
    }

    CircleCheckboxListTile {
        width: root.width
        title: "Form Tips"
        subtitle: "Guidance on setting up each exercise "
        color: Theme.colors.keloNavy
        value: model.state.formTips ?? true
        onChanged: model.setFormTips()
    }

    Item { width: 1; height: 24 }

    FilledButton {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        text: root.confirmText
        onClicked: root.confirm()
    }
}
