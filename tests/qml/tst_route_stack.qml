import QtQuick
import QtTest
import Kelo.Components

Item {
    id: root
    width: 390
    height: 844

    RouteStack {
        id: stack
        anchors.fill: parent
    }

    TestCase {
        name: "RouteStack"
        when: windowShown

        function visibleTexts(item, found) {
            if (!item.visible)
                return found
            if (item.text !== undefined && typeof item.text === "string" && item.text.length > 0
                    && item.font !== undefined)
                found.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                visibleTexts(item.children[i], found)
            return found
        }

        function init() {
            stack.navigator = TestHost.makeNavigator("NotAScreenYet")
        }

        function test_a_screen_not_built_yet_shows_its_route_name() {
            tryVerify(() => visibleTexts(stack, []).indexOf("NotAScreenYet") >= 0)
        }

        function test_a_page_covers_the_one_below() {
            stack.navigator.push(TestHost.unbuiltRoute("AlsoNotAScreenYet"))
            tryVerify(() => visibleTexts(stack, []).indexOf("AlsoNotAScreenYet") >= 0)
            tryVerify(() => visibleTexts(stack, []).indexOf("NotAScreenYet") === -1, 1000,
                      "the page below is no longer drawn once the new one is in")
            stack.navigator.pop()
            tryVerify(() => visibleTexts(stack, []).indexOf("NotAScreenYet") >= 0)
        }

        function test_a_dialog_is_drawn_over_the_page_and_its_barrier_dismisses_it() {
            stack.navigator.push(Routes.dialog("SomeDialog"))
            tryVerify(() => visibleTexts(stack, []).indexOf("SomeDialog") >= 0)
            verify(visibleTexts(stack, []).indexOf("NotAScreenYet") >= 0, "the page stays drawn below")
            mouseClick(stack, 5, 5)
            tryCompare(stack.navigator, "count", 1)
        }

        function test_only_pages_slide_in() {
            const rows = [
                { what: "page", route: Routes.minis(), slides: true },
                { what: "full-screen dialog", route: Routes.fullScreenDialog("SomeDialog"), slides: false },
            ]
            for (const row of rows) {
                stack.navigator = TestHost.makeNavigator("NotAScreenYet")
                stack.navigator.push(row.route)
                const holder = Array.prototype.find.call(stack.children, item => item.index === 1)
                compare(stack.entering > 0, row.slides, row.what)
                compare(holder.x === 0 && holder.opacity === 1, !row.slides, row.what)
                tryCompare(stack, "entering", 0)
            }
        }

        // The Back button a placeholder page shows over another page.
        function backButtonOf(index) {
            const holder = Array.prototype.find.call(stack.children, item => item.index === index)
            const find = item => {
                if (item.text === "Back" && item.clicked !== undefined)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            return find(holder.content)
        }

        function test_only_the_top_route_takes_input_data() {
            return [
                { tag: "a tap on the page below the one sliding in", gesture: "tap" },
                { tag: "Space on the button the page below had focused", gesture: "space" },
            ]
        }

        function test_only_the_top_route_takes_input(data) {
            TestHost.useNavigator(stack.navigator)
            stack.navigator.push(TestHost.unbuiltRoute("Opened"))
            tryCompare(stack, "entering", 0)
            const below = backButtonOf(1)
            if (data.gesture === "space")
                below.forceActiveFocus(Qt.TabFocusReason)
            stack.navigator.push(TestHost.unbuiltRoute("OpenedOnTop"))
            verify(stack.entering > 0, "the page below is still drawn")
            if (data.gesture === "tap") {
                // The page sliding in comes from the right and leaves this Back button uncovered.
                const at = below.mapToItem(stack, below.width / 2, below.height / 2)
                mouseClick(stack, at.x, at.y)
            } else {
                keyClick(Qt.Key_Space)
            }
            compare(stack.navigator.count, 3, "the page below must not close the one opening over it")

            mouseClick(backButtonOf(2))
            compare(stack.navigator.count, 2, "the new page takes taps at once")
            if (data.gesture === "space") {
                verify(below.activeFocus, "the focus comes back with the page")
                keyClick(Qt.Key_Space)
                compare(stack.navigator.count, 1)
            }
            TestHost.useNavigator(null)
        }

        function test_a_covered_route_is_shut_to_every_button() {
            stack.navigator.push(TestHost.unbuiltRoute("Opened"))
            tryCompare(stack, "entering", 0)
            const below = Array.prototype.find.call(stack.children, item => item.index === 0)
            // Over the screen, which is drawn no longer once the new page is in.
            const shut = Array.prototype.filter.call(below.children,
                                                     item => item.acceptedButtons !== undefined && item.z > 0)
            compare(shut.length, 1)
            compare(shut[0].acceptedButtons, Qt.AllButtons)
        }

        function test_a_route_with_a_built_screen_draws_that_screen() {
            stack.navigator.push(Routes.splashPage())
            tryVerify(() => visibleTexts(stack, []).indexOf("Powered by") >= 0)
        }
    }
}
