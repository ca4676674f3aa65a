import QtQuick
import Kelo.Components

// The prescription player's audio settings, shown inside KeloDialog; the opener handles
// `confirm` (onConfirm).
AudioSettingsView {
    player: AudioSettingsContentModel.Prescription
    explanation: "Select the types of audio you'd like to hear during each exercise."
    confirmText: "CONFIRM"
}
