import QtQuick
import QtTest
import Kelo.Components

// Back and close controls, and the error screen's "GO BACK": each closes the page, or
// leaves the module when the page is the only one.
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

        // Pushes pages over the first one, then draws the control and presses it.
        function press(component, pushed) {
            for (let i = 0; i < pushed; ++i)
                navigator.push(Routes.minis())
            const control = createTemporaryObject(component, root)
            verify(control)
            const target = control.Accessible.name === "Back" || control.Accessible.name === "Close"
                    ? control : findText(control, "GO BACK")
            verify(target, "the control to press")
            waitForRendering(control)
            mouseClick(target)
        }

        function test_closes_the_page_or_leaves_from_the_only_one_data() {
            return [
                { tag: "back on the first page leaves", control: backButton, pushed: 0, exits: true, pages: 1 },
                { tag: "back on a pushed page pops", control: backButton, pushed: 1, exits: false, pages: 1 },
                { tag: "close on the first page leaves", control: closeButton, pushed: 0, exits: true, pages: 1 },
                { tag: "close on a pushed page pops", control: closeButton, pushed: 2, exits: false, pages: 2 },
                { tag: "GO BACK on the first page leaves", control: errorScreen, pushed: 0, exits: true, pages: 1 },
                { tag: "GO BACK on a pushed page pops", control: errorScreen, pushed: 1, exits: false, pages: 1 },
            ]
        }

        function test_closes_the_page_or_leaves_from_the_only_one(data) {
            const closesBefore = TestHost.closeRequests
            const reportsBefore = TestHost.reports.length
            press(data.control, data.pushed)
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
