import QtQuick
import Kelo.Components

// What the module's buttons are made on: a press area, the pressed state for their look,
// a background and a content item laid out as a Qt Quick Controls button lays them out,
// and the accessible role of a button. Qt Quick Controls is left out on purpose: the
// first screen with one of its buttons paid about 20 ms and 4 MiB for loading it.
//
//     ButtonBase {
//         id: go
//         text: "Go"
//         padding: 12
//         contentItem: Text { text: go.text }
//         background: Rectangle { opacity: go.down ? 0.2 : 0 }
//         onClicked: ...
//     }
Item {
    id: root

    property string text
    property font font
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    readonly property real availableWidth: Math.max(0, width - leftPadding - rightPadding)
    readonly property real availableHeight: Math.max(0, height - topPadding - bottomPadding)
    // Fills the button, behind the content.
    property Item background: null
    // Lies inside the paddings.
    property Item contentItem: null
    readonly property bool down: area.pressed
    readonly property alias pressed: area.pressed
    // Without it the second press of a double click is one more click, as on any button.
    property bool doubleClickEnabled: false

    signal clicked()
    signal doubleClicked()

    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            contentItem ? contentItem.implicitWidth + leftPadding + rightPadding : 0)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             contentItem ? contentItem.implicitHeight + topPadding + bottomPadding : 0)

    // The least a finger may have to hit: a button drawn smaller takes presses this far
    // around it.
    readonly property real touchSize: 48

    // Tab reaches it, and Space or Enter presses it (KeyboardNavigation, through the
    // accessible action below).
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: {
        if (enabled)
            clicked()
    }
    // A button that stands for a check box is toggled.
    Accessible.onToggleAction: {
        if (enabled)
            clicked()
    }

    // The items given to `background` and `contentItem` are made by the button's user and
    // belong to no item yet; they are placed in these two.
    Item {
        id: backgroundSlot

        anchors.fill: parent
    }

    Item {
        id: contentSlot

        anchors.fill: parent
        anchors.leftMargin: root.leftPadding
        anchors.rightMargin: root.rightPadding
        anchors.topMargin: root.topPadding
        anchors.bottomMargin: root.bottomPadding
    }

    // Only while the keyboard moves the focus: a touch user sees the button as drawn.
    Rectangle {
        readonly property real gap: 3
        x: -gap
        y: -gap
        width: root.width + 2 * gap
        height: root.height + 2 * gap
        // Follows the button's own corners where its background has them.
        radius: root.background && typeof root.background.radius === "number" ? root.background.radius + gap : gap
        visible: root.activeFocus && KeyboardNavigation.active
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.keloBlack

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: Math.max(0, parent.radius - 2)
            color: "transparent"
            border.width: 1
            border.color: "white"
        }
    }

    MouseArea {
        id: area

        anchors.centerIn: parent
        width: Math.max(parent.width, root.touchSize)
        height: Math.max(parent.height, root.touchSize)
        onClicked: root.clicked()
        onDoubleClicked: {
            if (root.doubleClickEnabled)
                root.doubleClicked()
            else
                root.clicked()
        }
    }

    function place(item, slot) {
        if (item && item.parent !== slot) {
            item.parent = slot
            item.anchors.fill = slot
        }
    }

    onBackgroundChanged: place(background, backgroundSlot)
    onContentItemChanged: place(contentItem, contentSlot)
    Component.onCompleted: {
        place(background, backgroundSlot)
        place(contentItem, contentSlot)
    }
}
