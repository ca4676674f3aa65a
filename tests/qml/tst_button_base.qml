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
                { tag: "Space once Tab has reached it", doubleClickEnabled: false, gesture: "space", enabled: true, clicks: 1, doubleClicks: 0 },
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
            } else if (data.gesture === "space") {
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            } else {
                button.Accessible.pressAction()
            }
            compare(button.clicks, data.clicks)
            compare(button.doubleClicks, data.doubleClicks)
        }
    }
}
