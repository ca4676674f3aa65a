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
    // For a page that plays a clip, which redraws the screen every frame: the top row is
    // drawn into a texture of its own, and each frame draws that one picture until the
    // row changes. Not with the software renderer, which redraws only what changed.
    property bool appBarLayered: false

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
    // over it. The row's texture spans the screen's width and as much above and below, for
    // the shadows of what the row holds, and is drawn where it was made, pixel for pixel.
    Item {
        readonly property real margin: 24

        y: root.appBarTop - margin
        z: 1
        width: root.width
        height: appBar.height + 2 * margin
        layer.enabled: root.appBarLayered && GraphicsInfo.api !== GraphicsInfo.Software

        Loader {
            id: appBar
            x: parent.margin
            y: parent.margin
            width: root.width - 2 * parent.margin
            active: root.appBar !== null
            sourceComponent: root.appBar
        }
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
