import QtQuick
import Kelo.Components

// The layered page: the whole screen in `backgroundColor`, a sheet with rounded top
// corners from `heightTop` down, the content over both, an optional top row and an
// optional floating control at the bottom centre.
//
//     KeloScaffold {
//         backgroundColor: Theme.colors.assessmentsLight
//         heightTop: 200
//         contentTopPadding: 72
//         appBar: Component { Row { CustomBackButton {} } }
//         Column { ... }
//     }
Rectangle {
    id: root

    default property alias child: content.data
    property color backgroundColor: "white"
    // White when left unset.
    property var foregroundColor
    property real heightTop: 0
    property real contentTopPadding: 0
    property Component appBar: null
    property Component floatingActionButton: null
    // Where the top row stands; the stacked layout puts it higher.
    property real appBarTop: 48

    color: backgroundColor
    clip: true

    Rectangle {
        id: sheet

        readonly property real cornerRadius: 20

        x: 0
        y: root.heightTop
        width: root.width
        // The lower corners are rounded too, out of sight below the screen's edge.
        height: Math.max(0, root.height - root.heightTop) + cornerRadius
        radius: cornerRadius
        color: Theme.colorOr(root.foregroundColor, "white")
    }

    // Made before the content, so that screen readers and Tab meet the top row first; drawn
    // over it.
    Loader {
        x: 24
        y: root.appBarTop
        z: 1
        width: root.width - 48
        active: root.appBar !== null
        sourceComponent: root.appBar
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.topMargin: root.contentTopPadding
    }

    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        active: root.floatingActionButton !== null
        sourceComponent: root.floatingActionButton
    }
}
