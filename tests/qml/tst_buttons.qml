import QtQuick
import QtTest
import Kelo.Components

// The text and outlined buttons share the call-to-action button's size and corners; the
// outlined one draws a thin primary-coloured border inside its edge.
Rectangle {
    id: root
    width: 390
    height: 200
    color: "white"

    Component {
        id: textButton
        PlainTextButton { text: "See All Assessments" }
    }
    Component {
        id: outlinedButton
        OutlinedButton { text: "Skip" }
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        function test_text_and_outlined_buttons_are_300_by_50() {
            for (const component of [textButton, outlinedButton]) {
                const button = createTemporaryObject(component, root)
                compare(button.width, 300)
                compare(button.height, 50)
            }
        }

        function test_the_outline_is_one_unit_of_primary_colour_inside_the_edge() {
            verify(TestHost.configure(JSON.stringify({ primaryColor: "#00AA00" })))
            tryVerify(() => Qt.colorEqual(Theme.primary, "#00AA00"))
            const button = createTemporaryObject(outlinedButton, root, { x: 20, y: 20 })
            waitForRendering(button)
            const image = grabImage(root)
            const edge = image.pixel(20 + 150, 20)
            const within = image.pixel(20 + 150, 22)
            const outside = image.pixel(20 + 150, 19)
            fuzzyCompare(edge.g, Theme.primary.g, 0.05)
            verify(edge.r < 0.1 && edge.b < 0.1, "the top edge is drawn in the primary colour: " + edge)
            verify(within.r > 0.95 && within.g > 0.95, "one unit wide: " + within)
            verify(outside.r > 0.95 && outside.g > 0.95, "nothing outside the edge: " + outside)
        }
    }
}
