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
Item {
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

    clip: true

    // Software renderers pay for every pixel of every frame, and a playing clip redraws the
    // whole window thirty times a second: under an opaque sheet the background is painted
    // only where it shows, and the sheet blends only along its rounded edge.
    Rectangle {
        width: root.width
        height: sheet.opaque ? Math.min(root.height, root.heightTop + sheet.cornerRadius) : root.height
        color: root.backgroundColor
    }

    Rectangle {
        id: sheet

        readonly property real cornerRadius: 20
        readonly property bool opaque: color.a === 1

        x: 0
        y: root.heightTop
        width: root.width
        // Opaque, only its rounded top; translucent, the whole sheet, whose lower corners
        // are rounded too, out of sight below the screen's edge.
        height: opaque ? 2 * cornerRadius : Math.max(0, root.height - root.heightTop) + cornerRadius
        radius: cornerRadius
        color: Theme.colorOr(root.foregroundColor, "white")
    }

    // The opaque sheet below its rounded top.
    Rectangle {
        visible: sheet.opaque
        y: sheet.y + sheet.cornerRadius
        width: root.width
        height: Math.max(0, root.height - y)
        color: sheet.color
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
