import QtQuick
import QtTest
import Kelo.Components

// The base of the module's buttons: where it puts what it is given, and which presses
// become clicks.
Rectangle {
    id: root
    width: 390
    height: 300
    color: "white"

    Component {
        id: padded
        ButtonBase {
            property int clicks: 0
            property int doubleClicks: 0
            text: "Go"
            leftPadding: 12
            rightPadding: 8
            topPadding: 4
            bottomPadding: 6
            background: Rectangle { color: "#DDDDDD" }
            contentItem: Rectangle { implicitWidth: 60; implicitHeight: 24; color: "#FF0000" }
            onClicked: clicks += 1
            onDoubleClicked: doubleClicks += 1
        }
    }

    TestCase {
        name: "ButtonBase"
        when: windowShown

        function test_the_background_fills_it_and_the_content_lies_inside_the_paddings() {
            const button = createTemporaryObject(padded, root)
            const content = button.contentItem
            compare(button.implicitWidth, 80)
            compare(button.implicitHeight, 34)
            button.width = 200
            button.height = 50
            const inside = content.mapToItem(button, 0, 0)
            compare(Qt.point(inside.x, inside.y), Qt.point(12, 4))
            compare(content.width, 180)
            compare(content.height, 40)
            compare(button.availableWidth, 180)
            const back = button.background.mapToItem(button, 0, 0)
            compare(Qt.rect(back.x, back.y, button.background.width, button.background.height),
                    Qt.rect(0, 0, 200, 50))
            waitForRendering(button)
            const image = grabImage(button)
            verify(Qt.colorEqual(image.pixel(100, 25), "#FF0000"), "the content is drawn over the background")
            verify(Qt.colorEqual(image.pixel(5, 25), "#DDDDDD"), "the background shows in the padding")
        }

        // A button drawn smaller than a finger takes presses 48 wide and high around its
        // centre; a larger one exactly where it is drawn.
        function test_presses_land_within_48_around_a_small_button_data() {
            return [
                { tag: "35 drawn, 6 outside its edge", side: 35, offset: 35 / 2 + 6, clicks: 1 },
                { tag: "35 drawn, 25 from its centre", side: 35, offset: 25, clicks: 0 },
                { tag: "60 drawn, 2 outside its edge", side: 60, offset: 32, clicks: 0 },
                { tag: "60 drawn, 2 inside its edge", side: 60, offset: 28, clicks: 1 },
            ]
        }
        function test_presses_land_within_48_around_a_small_button(data) {
            const button = createTemporaryObject(padded, root, { x: 100, y: 100, width: data.side, height: data.side })
            for (const [dx, dy] of [[data.offset, 0], [-data.offset, 0], [0, data.offset], [0, -data.offset]])
                mouseClick(root, 100 + data.side / 2 + dx, 100 + data.side / 2 + dy)
            compare(button.clicks, 4 * data.clicks)
            compare(Qt.size(button.width, button.height), Qt.size(data.side, data.side), "the drawn size stays")
        }

        function test_down_while_pressed() {
            const button = createTemporaryObject(padded, root, { width: 120, height: 40 })
            mousePress(button)
            verify(button.down)
            mouseRelease(button)
            verify(!button.down)
            compare(button.clicks, 1)
        }

        function test_which_presses_are_clicks_data() {
            return [
                { tag: "a click", doubleClickEnabled: false, gesture: "click", enabled: true, clicks: 1, doubleClicks: 0 },
                { tag: "a double click on a plain button is two clicks", doubleClickEnabled: false, gesture: "double", enabled: true, clicks: 2, doubleClicks: 0 },
                { tag: "a double click where one is wanted", doubleClickEnabled: true, gesture: "double", enabled: true, clicks: 1, doubleClicks: 1 },
                { tag: "released outside", doubleClickEnabled: false, gesture: "dragged off", enabled: true, clicks: 0, doubleClicks: 0 },
                { tag: "disabled", doubleClickEnabled: true, gesture: "double", enabled: false, clicks: 0, doubleClicks: 0 },
                { tag: "the accessible press action", doubleClickEnabled: false, gesture: "press action", enabled: true, clicks: 1, doubleClicks: 0 },
                { tag: "the accessible press action, disabled", doubleClickEnabled: false, gesture: "press action", enabled: false, clicks: 0, doubleClicks: 0 },
            ]
        }

        function test_which_presses_are_clicks(data) {
            const button = createTemporaryObject(padded, root, {
                width: 120, height: 40, doubleClickEnabled: data.doubleClickEnabled, enabled: data.enabled })
            if (data.gesture === "click") {
                mouseClick(button)
            } else if (data.gesture === "double") {
                mouseDoubleClickSequence(button)
            } else if (data.gesture === "dragged off") {
                mousePress(button, 10, 10)
                mouseMove(button, 200, 10)
                mouseRelease(button, 200, 10)
            } else {
                button.Accessible.pressAction()
            }
            compare(button.clicks, data.clicks)
            compare(button.doubleClicks, data.doubleClicks)
        }
    }
}
