import QtQuick
import Kelo.Components

// The full-screen loading view with its description texts.
LoadingWidget {
    width: 390
    height: 844
    showDescriptionTexts: true
}
