import QtQuick
import QtTest
import Kelo.Components

// KeloDialog shown through the module's navigator, as screens show it.
Item {
    id: root
    width: 390
    height: 844

    RouteStack {
        id: stack
        anchors.fill: parent
    }

    TestCase {
        name: "KeloDialog"
        when: windowShown

        property Navigator navigator: null

        function init() {
            navigator = TestHost.makeNavigator("first")
            stack.navigator = navigator
            TestHost.useNavigator(navigator)
        }
        function cleanup() {
            TestHost.useNavigator(null)
        }

        function find(item, test) {
            if (item.visible && test(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], test)
                if (found)
                    return found
            }
            return null
        }
        // The holder of the top route: the page below has controls of its own.
        function topRoute() {
            let top = null
            for (let i = 0; i < stack.children.length; ++i) {
                if (stack.children[i].content !== undefined)
                    top = stack.children[i]
            }
            return top
        }
        function named(name) {
            return find(topRoute(), item => item.Accessible.name === name && item.clicked !== undefined)
        }
        function button(text) {
            return find(topRoute(), item => item.text === text && item.clicked !== undefined)
        }

        // Opens the leave confirmation; the returned object gets `result` once it closes.
        function openLeaveDialog(onClose) {
            const outcome = { closed: false, result: undefined }
            KeloDialogs.show("LeaveConfirmationView", { content: "If you leave now, your responses won't be saved." },
                             onClose).then(result => { outcome.closed = true; outcome.result = result })
            tryVerify(() => button("Stay and Finish") !== null, 2000, "the dialog is drawn")
            verify(find(stack, item => item.text === "If you leave now, your responses won't be saved."))
            compare(navigator.routeNames, ["first", "KeloDialog"])
            waitForRendering(stack)
            return outcome
        }

        function test_its_close_button_closes_it_with_false() {
            const outcome = openLeaveDialog()
            mouseClick(named("Close"))
            tryVerify(() => outcome.closed)
            compare(outcome.result, false)
            compare(navigator.count, 1, "back on the page below")
        }

        function test_the_body_decides_the_result_data() {
            return [
                { tag: "stay", text: "Stay and Finish", result: false },
                { tag: "leave", text: "Leave Anyway", result: true },
            ]
        }
        function test_the_body_decides_the_result(data) {
            const outcome = openLeaveDialog()
            mouseClick(button(data.text))
            tryVerify(() => outcome.closed)
            compare(outcome.result, data.result)
            compare(navigator.count, 1)
        }

        function test_a_given_on_close_replaces_closing() {
            let calls = 0
            const outcome = openLeaveDialog(() => { calls += 1 })
            mouseClick(named("Close"))
            compare(calls, 1)
            wait(50)
            verify(!outcome.closed, "the dialog stays open")
            compare(navigator.count, 2)
            navigator.pop("done")
            tryVerify(() => outcome.closed)
            compare(outcome.result, "done")
        }

        function test_the_barrier_dismisses_it_without_a_result() {
            const outcome = openLeaveDialog()
            mouseClick(stack, 5, 5)
            tryVerify(() => outcome.closed)
            compare(outcome.result, null)
        }

        // The name of what has the keyboard focus after each press of `key`, with "below"
        // added when it lies outside the top route.
        function focusAfter(key, presses) {
            const names = []
            for (let i = 0; i < presses; ++i) {
                keyClick(key)
                let focused = root.Window.activeFocusItem
                let name = focused ? (focused.Accessible.name || focused.text || "") : "nothing"
                while (focused && focused !== topRoute())
                    focused = focused.parent
                names.push(focused ? name : name + " below")
            }
            return names
        }

        // The page below stays drawn, and its own Close button took Tab before the dialog came.
        function test_tab_goes_round_the_dialogs_controls_in_reading_order_and_never_below() {
            compare(focusAfter(Qt.Key_Tab, 2), ["Close", "Close"], "the page alone")
            openLeaveDialog()
            compare(focusAfter(Qt.Key_Tab, 4), ["Stay and Finish", "Leave Anyway", "Close", "Stay and Finish"])
            compare(focusAfter(Qt.Key_Backtab, 3), ["Close", "Leave Anyway", "Stay and Finish"])
        }

        function test_space_enter_and_return_press_the_focused_control_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter },
            ]
        }
        function test_space_enter_and_return_press_the_focused_control(data) {
            const outcome = openLeaveDialog()
            focusAfter(Qt.Key_Tab, 2)
            keyClick(data.key)
            tryVerify(() => outcome.closed)
            compare(outcome.result, true, "Leave Anyway was pressed")
        }

        // The ring is drawn just outside the button, in the theme's black, only while the
        // keyboard moves the focus.
        function test_the_focus_ring_shows_only_for_the_keyboard() {
            openLeaveDialog()
            const stay = button("Stay and Finish")
            const ringAt = stay.mapToItem(stack, -2, stay.height / 2)
            const ringShown = () => {
                const image = grabImage(stack)
                const pixel = image.pixel(Math.round(ringAt.x), Math.round(ringAt.y))
                return Qt.colorEqual(pixel, Theme.colors.keloBlack)
            }
            verify(!ringShown(), "no ring before any key")
            stay.forceActiveFocus()
            waitForRendering(stack)
            verify(!ringShown(), "focus alone, as a tap gives it, draws no ring")
            focusAfter(Qt.Key_Tab, 1)
            focusAfter(Qt.Key_Backtab, 1)
            verify(root.Window.activeFocusItem === stay)
            waitForRendering(stack)
            verify(ringShown(), "the ring once Tab reached it")
            mousePress(stack, 5, 5)
            mouseRelease(stack, 5, 5)
            waitForRendering(stack)
            verify(!ringShown(), "a tap puts the ring away")
        }
    }
}
