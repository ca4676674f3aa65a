import QtQuick
import QtTest
import Kelo.Components

// Back and close controls, and the error screen's "GO BACK": each chooses between closing
// the page and leaving the module from the stack as it was when it was drawn.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: backButton
        CustomBackButton {}
    }
    Component {
        id: closeButton
        CustomCloseButton {}
    }
    Component {
        id: errorScreen
        ErrorScreen { anchors.fill: parent }
    }

    TestCase {
        name: "LeaveOrClose"
        when: windowShown

        property Navigator navigator: null

        function init() {
            navigator = TestHost.makeNavigator("first")
            TestHost.useNavigator(navigator)
        }
        function cleanup() {
            TestHost.useNavigator(null)
        }

        function findText(item, text) {
            if (item.text === text && item.clicked !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // Draws the control, then changes the stack, then presses it.
        function press(component, pagesBeforeDraw, pagesAfterDraw) {
            for (let i = 0; i < pagesBeforeDraw; ++i)
                navigator.push(Routes.minis())
            const control = createTemporaryObject(component, root)
            verify(control)
            for (let i = 0; i < pagesAfterDraw; ++i)
                navigator.push(Routes.prescriptions())
            const target = control.Accessible.name === "Back" || control.Accessible.name === "Close"
                    ? control : findText(control, "GO BACK")
            verify(target, "the control to press")
            waitForRendering(control)
            mouseClick(target)
        }

        function test_the_choice_follows_the_stack_at_draw_time_data() {
            return [
                { tag: "back on the first page leaves", control: backButton, before: 0, after: 0, exits: true, pages: 1 },
                { tag: "back on a pushed page pops", control: backButton, before: 1, after: 0, exits: false, pages: 1 },
                { tag: "back drawn on the first page still leaves after a push", control: backButton, before: 0, after: 1, exits: true, pages: 2 },
                { tag: "close on the first page leaves", control: closeButton, before: 0, after: 0, exits: true, pages: 1 },
                { tag: "close on a pushed page pops", control: closeButton, before: 2, after: 0, exits: false, pages: 2 },
                { tag: "GO BACK on the first page leaves", control: errorScreen, before: 0, after: 0, exits: true, pages: 1 },
                { tag: "GO BACK on a pushed page pops", control: errorScreen, before: 1, after: 0, exits: false, pages: 1 },
                { tag: "GO BACK drawn on the first page still leaves after a push", control: errorScreen, before: 0, after: 1, exits: true, pages: 2 },
            ]
        }

        function test_the_choice_follows_the_stack_at_draw_time(data) {
            const closesBefore = TestHost.closeRequests
            const reportsBefore = TestHost.reports.length
            press(data.control, data.before, data.after)
            compare(TestHost.closeRequests, closesBefore + (data.exits ? 1 : 0), "left the module")
            compare(navigator.count, data.pages, "pages left on the stack")
            if (data.exits) {
                const reports = TestHost.reports
                compare(reports.length, reportsBefore + 1)
                verify(reports[reports.length - 1].startsWith("receiveResult {"), "the usage report went to the host")
            }
        }

        function test_close_runs_the_custom_action_before_closing() {
            navigator.push(Routes.minis())
            let pagesWhenCalled = -1
            const control = createTemporaryObject(closeButton, root,
                                                  { customAction: () => { pagesWhenCalled = navigator.count } })
            waitForRendering(control)
            mouseClick(control)
            compare(pagesWhenCalled, 2, "the action ran while the page was still there")
            compare(navigator.count, 1)
        }

        function test_icon_controls_are_named() {
            compare(createTemporaryObject(backButton, root).Accessible.name, "Back")
            compare(createTemporaryObject(closeButton, root).Accessible.name, "Close")
        }

        function test_the_error_screen_never_shows_a_failure_text() {
            const screen = createTemporaryObject(errorScreen, root)
            waitForRendering(screen)
            verify(findText(screen, "GO BACK"))
            const texts = []
            const collect = item => {
                if (item.visible && typeof item.text === "string" && item.text.length > 0)
                    texts.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(screen)
            const distinct = texts.filter((text, i) => texts.indexOf(text) === i).sort()
            compare(distinct, ["GO BACK", "Something went wrong."])
        }
    }
}
