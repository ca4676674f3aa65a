import QtQuick
import Kelo.Components

// The workout session's audio settings, shown inside KeloDialog; the opener handles
// `confirm` (onConfirm).
AudioSettingsView {
    player: AudioSettingsContentModel.Workout
    explanation: "Select the types of audio you\u2019d like to hear during each exercise."
    confirmText: "Confirm"
}
