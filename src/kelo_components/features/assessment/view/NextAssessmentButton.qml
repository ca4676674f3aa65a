import QtQuick
import Kelo.Components

// "Continue" to the next assessment of the category; nothing when there is none
// (assessmentId -1).
Item {
    id: root

    signal pressed()

    property int assessmentId: -1

    implicitWidth: button.implicitWidth
    implicitHeight: assessmentId >= 0 ? button.implicitHeight : 0

    FilledButton {
        id: button
        visible: root.assessmentId >= 0
        text: "Continue"
        onClicked: root.pressed()
    }
}
