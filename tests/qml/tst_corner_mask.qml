import QtQuick
import QtTest
import Kelo.Components

Rectangle {
    width: 200
    height: 240
    color: "white"

    Item {
        id: framed

        x: 20
        y: 20
        width: 100
        height: 80

        Rectangle {
            anchors.fill: parent
            color: "red"
        }

        CornerMask {
            id: mask

            anchors.fill: parent
            radius: 20
            color: "blue"
        }
    }

    TestCase {
        name: "CornerMask"
        when: windowShown

        function near(pixel, colour) {
            const expected = Qt.color(colour)
            return Math.abs(pixel.r - expected.r) < 0.1 && Math.abs(pixel.g - expected.g) < 0.1
                    && Math.abs(pixel.b - expected.b) < 0.1
        }

        function test_paints_the_corners_outside_the_arcs_and_nothing_else() {
            waitForRendering(framed)
            const image = grabImage(framed.parent)
            const w = framed.width, h = framed.height, r = mask.radius
            // Each corner's tip, and the points just outside and just inside its arc.
            const corners = [[0, 0, 1, 1], [w - 1, 0, -1, 1], [w - 1, h - 1, -1, -1], [0, h - 1, 1, -1]]
            for (const [cx, cy, dx, dy] of corners) {
                const centreX = cx + dx * r, centreY = cy + dy * r
                const at = distance => [Math.round(centreX - dx * distance * Math.SQRT1_2) + framed.x,
                                        Math.round(centreY - dy * distance * Math.SQRT1_2) + framed.y]
                const tip = image.pixel(cx + framed.x, cy + framed.y)
                verify(near(tip, "blue"), `corner ${cx},${cy}: ${tip}`)
                const outside = image.pixel(...at(r + 3))
                verify(near(outside, "blue"), `outside the arc at ${cx},${cy}: ${outside}`)
                const inside = image.pixel(...at(r - 3))
                verify(near(inside, "red"), `inside the arc at ${cx},${cy}: ${inside}`)
            }
            // The middle and the middles of the edges keep what lies under the mask.
            for (const [x, y] of [[w / 2, h / 2], [w / 2, 0], [w - 1, h / 2], [w / 2, h - 1], [0, h / 2]])
                verify(near(image.pixel(x + framed.x, y + framed.y), "red"), `${x},${y}`)
            // Nothing beyond the box, though the ring that paints the corners is wider.
            for (const [x, y] of [[-2, -2], [w / 2, -2], [w + 1, h / 2], [w / 2, h + 1], [-2, h + 1]])
                verify(near(image.pixel(x + framed.x, y + framed.y), "white"), `${x},${y}`)
        }
    }
}
