import QtQuick
import Kelo.Components

// A white circle holding an icon. Usually made from an asset, tinted:
//
//     RoundedButton { svg: "assets/icon_info.svg"; name: "Info"; onTap: ... }
//
// `source` takes any image instead, drawn as it is.
ButtonBase {
    id: root

    signal tap()
    signal doubleTap()

    // An asset path of the module ("assets/....svg"), drawn in `color`.
    property string svg
    property color color: Theme.colors.iconsColor
    property url source: svg.length > 0 ? Theme.tinted(color, svg) : ""
    property real size: 35
    property bool hideShadow: Theme.colors.hideDropShadow
    // With a double-tap action a single tap waits until a second one can no longer come.
    property bool doubleTapEnabled: false
    // The accessible name; icon-only controls must have one.
    property string name

    implicitWidth: size
    implicitHeight: size
    padding: 8
    Accessible.name: name
    // Without a double-tap action the second tap of a quick pair is a tap of its own.
    doubleClickEnabled: doubleTapEnabled

    contentItem: Image {
        source: root.source
        // Rendered at the size it is drawn (Qt multiplies in the screen's pixel ratio), so
        // that it needs no mipmaps and can share the window's atlas.
        sourceSize: Qt.size(Math.max(1, root.availableWidth), Math.max(1, root.availableHeight))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    background: Rectangle {
        radius: width / 2
        color: "white"

        StandardShadow {
            anchors.fill: parent
            z: -1
            kind: StandardShadow.Button
            cornerRadius: parent.radius
            // The white circle over it.
            opaqueBox: true
            visible: !root.hideShadow
        }

        // The touch ripple: spreads from the centre while pressed.
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * (root.down ? 1 : 0.4)
            height: width
            radius: width / 2
            color: root.color
            opacity: root.down ? 0.14 : 0
            Behavior on width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }

    Timer {
        id: singleTapWait
        interval: 250
        onTriggered: root.tap()
    }

    onClicked: {
        if (doubleTapEnabled)
            singleTapWait.restart()
        else
            tap()
    }
    onDoubleClicked: {
        singleTapWait.stop()
        doubleTap()
    }
}
