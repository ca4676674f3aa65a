import QtQuick
import Kelo.Components

// The prescription player's audio settings, shown inside KeloDialog. Confirming closes the
// dialog; the opener resumes once it has closed, whichever way.
AudioSettingsView {
    player: AudioSettingsContentModel.Prescription
    explanation: "Select the types of audio you'd like to hear during each exercise."
    confirmText: "CONFIRM"
    onConfirm: if (KeloModule.navigator) KeloModule.navigator.pop(true)
}
