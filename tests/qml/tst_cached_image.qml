import QtQuick
import QtTest
import Kelo.Components

Item {
    id: root
    width: 390
    height: 400

    Component {
        id: cachedImage
        CachedImage { width: 200; height: 120 }
    }

    TestCase {
        name: "CachedImage"
        when: windowShown

        // Every image address the item (or anything inside it) asks for.
        function requested(item, found) {
            if (item.source !== undefined && item.status !== undefined && String(item.source).length > 0)
                found.push(String(item.source))
            for (let i = 0; i < item.children.length; ++i)
                requested(item.children[i], found)
            return found
        }
        function visibleMark(item, name) {
            if (!item.visible)
                return false
            if (item.Accessible.name === name)
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (visibleMark(item.children[i], name))
                    return true
            }
            return false
        }
        function visibleText(item, text) {
            if (!item.visible)
                return false
            if (item.text === text)
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (visibleText(item.children[i], text))
                    return true
            }
            return false
        }

        function test_no_address_shows_the_empty_image_and_requests_nothing() {
            const image = createTemporaryObject(cachedImage, root, { imageUrl: "" })
            waitForRendering(image)
            verify(visibleText(image, "No image found"))
            const remote = requested(image, []).filter(source => !source.startsWith("qrc:") && !source.startsWith("image:"))
            compare(remote, [], "no network request")
            compare(image.status, Image.Null)
        }

        function test_an_image_that_cannot_load_shows_the_error_mark() {
            // Port 9 (discard) refuses at once on the loopback interface.
            const image = createTemporaryObject(cachedImage, root, { imageUrl: "http://127.0.0.1:9/missing.png" })
            tryCompare(image, "status", Image.Error, 5000)
            verify(!visibleText(image, "No image found"))
            verify(visibleMark(image, "Image failed to load"), "the error mark shows")
        }

        function test_an_address_is_shown_scaled_into_the_box() {
            const image = createTemporaryObject(cachedImage, root, { imageUrl: Theme.asset("assets/prescriptions_thumbnail.png") })
            tryCompare(image, "status", Image.Ready)
            verify(!visibleText(image, "No image found"))
        }

        // The picture (400 x 400) is decoded at the size that covers the box (100 x 50), the
        // least from which either fill mode draws it sharp.
        function test_the_picture_is_decoded_at_the_size_drawn_data() {
            return [
                { tag: "fit", fit: Image.PreserveAspectFit, decoded: Qt.size(100, 100) },
                { tag: "cover", fit: Image.PreserveAspectCrop, decoded: Qt.size(100, 100) },
            ]
        }

        function test_the_picture_is_decoded_at_the_size_drawn(data) {
            const image = createTemporaryObject(cachedImage, root, {
                width: 100, height: 50, fit: data.fit, imageUrl: "qrc:/assets/assessments_thumbnail.png" })
            tryCompare(image, "status", Image.Ready)
            let picture = null
            for (let i = 0; i < image.children.length; ++i)
                picture = picture ?? image.children[i].item ?? null
            compare(Qt.size(picture.implicitWidth, picture.implicitHeight), data.decoded)
        }
    }
}
