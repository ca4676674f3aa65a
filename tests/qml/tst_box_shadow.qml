import QtQuick
import QtTest
import Kelo.Components

// A shadow is drawn where its box is, and follows the box when it grows or shrinks.
Rectangle {
    id: root
    width: 300
    height: 300
    color: "white"

    StandardShadow {
        id: shadow
        x: 50
        y: 50
        width: 100
        height: 40
        forced: true
        color: "#FF000000"
        offsetX: 0
        offsetY: 0
    }

    TestCase {
        name: "BoxShadow"
        when: windowShown

        function darkAt(x, y) {
            const image = grabImage(root)
            return image.pixel(x, y).r < 0.5
        }

        function test_it_follows_its_box() {
            waitForRendering(root)
            verify(darkAt(100, 70), "dark under the box")
            verify(!darkAt(100, 130), "nothing well below the box")

            shadow.height = 120
            waitForRendering(root)
            verify(darkAt(100, 130), "dark under the taller box")

            shadow.height = 40
            shadow.width = 40
            waitForRendering(root)
            verify(!darkAt(120, 70), "nothing right of the narrower box")
            verify(darkAt(70, 70), "dark under the narrower box")
        }
    }
}
