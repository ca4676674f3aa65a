import QtQuick
import Kelo.Components

// The frame of the module's dialogs: a white rounded box with a close button on its top
// edge. The body is either given as children or, when the frame is a dialog route, as the
// name of a module type (`body`) made with `bodyArguments`.
//
// The close button runs `closeAction` when given (a function, or an object with
// trigger()); otherwise it closes the dialog with the result false.
Item {
    id: root

    default property alias child: content.data
    property string body
    property var bodyArguments: ({})
    property var closeAction: null
    property Navigator navigator: KeloModule.navigator

    implicitHeight: box.y + box.height

    function close() {
        if (typeof closeAction === "function")
            closeAction()
        else if (closeAction && typeof closeAction.trigger === "function")
            closeAction.trigger()
        else if (navigator)
            navigator.pop(false)
    }

    Rectangle {
        id: box

        y: 16
        width: root.width
        height: content.height + 64
        radius: 20
        color: "white"

        // Taps on the box must not reach the barrier behind the dialog.
        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: content

            x: 16
            y: 32
            width: parent.width - 32
            height: childrenRect.height
        }
    }

    RoundedButton {
        x: root.width - 24 - width
        y: 0
        svg: "assets/icon_close.svg"
        name: "Close"
        onTap: root.close()
    }

    Component.onCompleted: {
        if (body.length === 0)
            return
        const component = KeloModule.screenComponent(body)
        if (!component)
            return
        const made = component.createObject(content, Object.assign({}, bodyArguments))
        if (made)
            made.width = Qt.binding(() => content.width)
    }
}
