import QtQuick
import QtTest
import Kelo.Components

// The stand-in for a missing clip: its picture is drawn at full strength, with the words
// over it, and laying it out settles at once.
Rectangle {
    id: root
    width: 400
    height: 300
    color: "white"

    Component {
        id: emptyVideo
        // Laid out after it is made, as a page lays out its video box.
        EmptyVideo {}
    }

    TestCase {
        name: "EmptyVideo"
        when: windowShown

        function find(item, accept) {
            if (accept(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], accept)
                if (found)
                    return found
            }
            return null
        }

        function test_the_picture_is_drawn_at_full_strength_and_its_size_settles() {
            failOnWarning(/Binding loop/)
            const video = createTemporaryObject(emptyVideo, root, { width: 0, height: 0 })
            video.width = 400
            video.height = 300
            const picture = find(video, child => child.sourceSize !== undefined)
            tryVerify(() => picture.status === Image.Ready && picture.width > 0)
            waitForRendering(video)

            // The picture's frame is a stroke of its own navy; its left side, above the
            // words, halfway between the frame's top and the first ruled line.
            const at = picture.mapToItem(video, picture.width * 2 / 24, picture.height * 6.5 / 24)
            const pixel = grabImage(video).pixel(Math.round(at.x), Math.round(at.y))
            const navy = Qt.color("#172957")
            for (const channel of ["r", "g", "b"])
                verify(Math.abs(pixel[channel] - navy[channel]) < 0.08,
                       `${channel} of ${pixel} is the stroke's ${navy}, not a faded one`)
        }
    }
}
