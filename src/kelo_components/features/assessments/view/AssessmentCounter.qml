import QtQuick
import Kelo.Components

// "completed/total complete" under the list title.
KeloText {
    horizontalAlignment: Text.AlignHCenter
    font: Theme.text.bodyLarge
    color: Theme.colors.keloGrey
}
