import QtQuick
import Kelo.Components

// "completed/total complete" under the list title.
Text {
    horizontalAlignment: Text.AlignHCenter
    font: Theme.text.bodyLarge
    color: Theme.colors.keloGrey
}
