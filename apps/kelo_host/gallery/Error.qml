import QtQuick
import Kelo.Components

// The error screen shown in place of a page that could not load.
ErrorScreen {
    width: 390
    height: 844
}
