import QtQuick
import QtTest
import Kelo.Components

// The information sheet goes the way it came, by a slide, whatever closes it; a drag down
// closes it past half its height and lets it spring back before.
Item {
    id: root
    width: 390
    height: 844

    RouteStack {
        id: stack
        anchors.fill: parent
    }

    TestCase {
        name: "AssessmenInfoDialog"
        when: windowShown

        property Navigator navigator: null

        function init() {
            navigator = TestHost.makeNavigator("first")
            TestHost.useNavigator(navigator)
            stack.navigator = navigator
            navigator.push(Routes.bottomSheet("AssessmenInfoDialog", { videoUrl: "", cues: ["Keep still"] }))
        }
        function cleanup() {
            stack.navigator = null
            TestHost.useNavigator(null)
        }

        function openSheet() {
            const holder = Array.prototype.find.call(stack.children, item => item.index === 1)
            verify(holder && holder.content, "the sheet")
            tryCompare(holder.content, "sheetProgress", 1, 5000)
            return holder.content
        }

        function test_closing_slides_the_sheet_down_before_the_route_goes() {
            const closers = [
                { what: "barrier", close: () => mouseClick(stack, 10, 10) },
                { what: "back action", close: () => KeloModule.handleBack() },
            ]
            for (const closer of closers) {
                init()
                const sheet = openSheet()
                closer.close()
                compare(navigator.count, 2, closer.what + ": still there while it slides")
                verify(sheet.closing, closer.what)
                tryVerify(() => sheet.sheetProgress < 1, 2000, closer.what + ": on its way down")
                tryCompare(navigator, "count", 1, 3000)
                cleanup()
            }
        }

        function test_a_drag_down_past_half_its_height_closes_it() {
            const rows = [
                { share: 0.6, closes: true },
                { share: 0.2, closes: false },
            ]
            for (const row of rows) {
                init()
                const sheet = openSheet()
                // Beside the clip, on the sheet itself; measured on the stack, which stays put.
                const x = 20
                const y = stack.height - sheet.height + 100
                const distance = sheet.height * row.share
                mousePress(stack, x, y)
                for (let step = 1; step <= 10; ++step)
                    mouseMove(stack, x, y + distance * step / 10)
                fuzzyCompare(sheet.sheetProgress, 1 - row.share, 0.02, "the sheet follows the finger")
                mouseRelease(stack, x, y + distance)
                if (row.closes) {
                    tryCompare(navigator, "count", 1, 3000)
                } else {
                    tryCompare(sheet, "sheetProgress", 1, 3000)
                    compare(navigator.count, 2)
                }
                cleanup()
            }
        }
    }
}
