import QtQuick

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

    // Tab reaches it and Space presses it, as a desktop button; icon buttons opt out.
    activeFocusOnTab: true
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            event.accepted = true
            clicked()
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: {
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

    MouseArea {
        id: area

        anchors.fill: parent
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
