import QtQuick
import Kelo.Components

// The workout session's audio settings, shown inside KeloDialog. Confirming closes the
// dialog; the opener resumes once it has closed, whichever way.
AudioSettingsView {
    player: AudioSettingsContentModel.Workout
    explanation: "Select the types of audio you\u2019d like to hear during each exercise."
    confirmText: "Confirm"
    onConfirm: if (KeloModule.navigator) KeloModule.navigator.pop(true)
}
