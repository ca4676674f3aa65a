import QtQuick
import Kelo.Components

// While the assessment loads.
LoadingWidget {
    showDescriptionTexts: false
}
