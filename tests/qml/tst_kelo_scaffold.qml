import QtQuick
import QtTest
import Kelo.Components

// The page's background shows above the sheet and beside its rounded corners; the sheet
// is one even colour down to the bottom, whether it is opaque or lets the background
// through.
Rectangle {
    id: root
    width: 200
    height: 300
    // What shows where the page would draw nothing.
    color: "black"

    KeloScaffold {
        id: scaffold
        anchors.fill: parent
        backgroundColor: "#20C0A0"
        heightTop: 100
    }

    TestCase {
        name: "KeloScaffold"
        when: windowShown

        function blended(over, under) {
            const a = over.a
            return Qt.rgba(over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a),
                           over.b * a + under.b * (1 - a), 1)
        }

        function compare_colour(image, x, y, expected, what) {
            const found = image.pixel(x, y)
            const close = (u, v) => Math.abs(u - v) <= 2 / 255
            verify(close(found.r, expected.r) && close(found.g, expected.g) && close(found.b, expected.b),
                   `${what} at (${x}, ${y}): ${found} instead of ${expected}`)
        }

        function test_the_background_and_the_sheet_data() {
            return [
                { tag: "opaque sheet", sheet: "#FFFFFF" },
                { tag: "translucent sheet", sheet: "#80FFFFFF" },
            ]
        }

        function test_the_background_and_the_sheet(data) {
            scaffold.foregroundColor = data.sheet
            waitForRendering(scaffold)
            const image = grabImage(root)
            const background = Qt.color(scaffold.backgroundColor)
            const sheet = blended(Qt.color(data.sheet), background)

            compare_colour(image, 100, 50, background, "above the sheet")
            compare_colour(image, 1, 101, background, "beside the sheet's rounded corner")
            // Rows along the rounded edge, just under it and at the bottom.
            for (const y of [110, 125, 135, 150, 299])
                compare_colour(image, 100, y, sheet, "the sheet")
        }
    }
}
