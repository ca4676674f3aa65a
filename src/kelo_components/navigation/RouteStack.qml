import QtQuick
import Kelo.Components

// Draws a navigator's routes, bottom first. Each route gets a holder that makes its
// screen with the route's arguments as initial properties; a screen the module does not
// have yet is drawn by a placeholder naming the route. Pages cover the routes below
// them, which stay alive but are not drawn; dialogs and bottom sheets are drawn over
// the route below, behind a barrier that dismisses them.
//
// Only the top route takes input: pointer presses, the keyboard focus, Tab, and what
// assistive technology reaches (RouteLayer). A page sliding in leaves the one below drawn,
// and a second quick tap there would open its page once more; the same goes for a page
// under a dialog and a key press on a button it had focused, or a screen reader pressing
// it. The newly shown route takes input at once.
FocusScope {
    id: stack

    property Navigator navigator: null
    // Pages sliding in right now; the page they cover stays drawn until they are in.
    property int entering: 0
    // Qt.AllButtons, read through an int: a binding on a flags property is left to the
    // interpreter, and the interpreter's first lookup of a Qt enum sets up the table of all
    // of Qt's enums while the first screen is made (0.7 and 2.8 ms in two runs in turns).
    readonly property int allButtons: 0x07ffffff

    clip: true

    Repeater {
        model: stack.navigator

        delegate: RouteLayer {
            id: holder

            required property int index
            required property string name
            required property string screen
            required property var routeArguments
            required property int kind
            required property var key

            // Route kinds, as in the navigator.
            readonly property bool isFullScreenDialog: kind === 1
            readonly property bool isDialog: kind === 2
            readonly property bool isSheet: kind === 3
            readonly property bool isTop: stack.navigator !== null && index === stack.navigator.count - 1
            property Item content: null

            // What the screen holds finds its route through this (BackAction).
            RouteScope.key: key
            width: stack.width
            height: stack.height
            z: index
            // What had the focus inside gets it back when the route is the top one again.
            focus: isTop
            active: isTop
            dialog: isFullScreenDialog || isDialog || isSheet
            // A node of its own in the accessibility tree, so that what it hides stays hidden.
            Accessible.role: dialog ? Accessible.Dialog : Accessible.Pane
            visible: stack.navigator !== null && (index >= stack.navigator.coveringIndex
                                                  || (stack.entering > 0 && index === stack.navigator.coveringIndex - 1))

            // A sheet that animates its own coming and going (sheetProgress, dismiss())
            // takes the barrier along and closes itself when the barrier is tapped.
            Rectangle {
                anchors.fill: parent
                visible: holder.isDialog || holder.isSheet
                color: "#8A000000"
                opacity: holder.content && typeof holder.content.sheetProgress === "number"
                         ? holder.content.sheetProgress : 1

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (!holder.isTop)
                            return
                        if (holder.content && typeof holder.content.dismiss === "function")
                            holder.content.dismiss()
                        else
                            stack.navigator.pop()
                    }
                }
            }

            // Over the screen, which is made after it.
            MouseArea {
                anchors.fill: parent
                z: 1
                visible: !holder.isTop
                acceptedButtons: stack.allButtons
                onWheel: wheel => wheel.accepted = true
            }

            Component.onDestruction: {
                if (entrance.running)
                    stack.entering -= 1
            }

            Component.onCompleted: {
                let component = KeloModule.screenComponent(screen)
                let properties = Object.assign({}, routeArguments)
                if (!component) {
                    component = KeloModule.screenComponent("RoutePlaceholderPage")
                    properties = { routeName: name }
                }
                content = component.createObject(holder, properties)
                if (!content)
                    return
                if (isDialog) {
                    content.anchors.centerIn = holder
                    if (content.width <= 0)
                        content.width = Qt.binding(() => holder.width - 48)
                } else if (isSheet) {
                    content.anchors.left = holder.left
                    content.anchors.right = holder.right
                    content.anchors.bottom = holder.bottom
                } else {
                    content.anchors.fill = holder
                    // Full-screen dialogs bring their own look; only pages slide in.
                    if (index > 0 && !isFullScreenDialog)
                        entrance.start()
                }
            }

            ParallelAnimation {
                id: entrance

                onRunningChanged: stack.entering += running ? 1 : -1

                NumberAnimation {
                    target: holder
                    property: "x"
                    from: holder.width * 0.25
                    to: 0
                    duration: 220
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: holder
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 220
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
