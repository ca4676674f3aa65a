import QtQuick
import QtTest
import Kelo.Components

// Which presses of the circular buttons are taps: a quick second tap is a tap of its own
// unless the button has a double-tap action, as the player's Previous may have. Their icons
// are rendered at the size they are drawn.
Rectangle {
    id: root
    width: 390
    height: 300
    color: "white"

    Component {
        id: info
        RoundedButton {
            property int taps: 0
            property int doubleTaps: 0
            svg: "assets/icon_info.svg"
            name: "Info"
            onTap: taps += 1
            onDoubleTap: doubleTaps += 1
        }
    }

    Component {
        id: controls
        VideoPlayerControls {
            property var heard: []
            width: 390
            onTapPrevious: heard.push("previous")
            onDoubleTapPrevious: heard.push("double previous")
            onTapPlay: heard.push("play")
            onTapForward: heard.push("forward")
        }
    }

    TestCase {
        name: "RoundedButton"
        when: windowShown

        function named(item, name) {
            if (item.name === name && item.svg !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = named(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_a_double_tap_data() {
            return [
                { tag: "Info, without a double-tap action", doubleTapEnabled: false, taps: 2, doubleTaps: 0 },
                { tag: "with a double-tap action", doubleTapEnabled: true, taps: 0, doubleTaps: 1 },
            ]
        }

        function test_a_double_tap(data) {
            const button = createTemporaryObject(info, root, { doubleTapEnabled: data.doubleTapEnabled })
            mouseDoubleClickSequence(button)
            // A single tap of a button with a double-tap action comes once no second can.
            wait(400)
            compare(button.taps, data.taps)
            compare(button.doubleTaps, data.doubleTaps)
        }

        function test_a_single_tap_with_a_double_tap_action_still_comes() {
            const button = createTemporaryObject(info, root, { doubleTapEnabled: true })
            mouseClick(button)
            tryCompare(button, "taps", 1)
            compare(button.doubleTaps, 0)
        }

        function test_an_icon_is_rendered_at_its_drawn_size_data() {
            return [35, 48, 96].map(size => ({ tag: `${size} px`, size: size }))
        }

        // A larger rendering costs its texture's memory (and the device's pixel ratio again
        // on top) and has to be filtered down on every frame.
        function test_an_icon_is_rendered_at_its_drawn_size(data) {
            const button = createTemporaryObject(info, root, { size: data.size })
            const icon = button.contentItem
            tryCompare(icon, "status", Image.Ready)
            verify(icon.implicitWidth <= button.availableWidth && icon.implicitHeight <= button.availableHeight,
                   `${icon.implicitWidth} x ${icon.implicitHeight} in ${button.availableWidth}`)
            compare(Math.max(icon.implicitWidth, icon.implicitHeight), button.availableWidth)
        }

        function test_a_double_tap_on_each_player_control_data() {
            return [
                { tag: "Play", button: "Play", previousHasDoubleTap: true, heard: ["play", "play"] },
                { tag: "Next", button: "Next", previousHasDoubleTap: true, heard: ["forward", "forward"] },
                { tag: "Previous with its double-tap action", button: "Previous", previousHasDoubleTap: true,
                  heard: ["double previous"] },
                { tag: "Previous without one", button: "Previous", previousHasDoubleTap: false,
                  heard: ["previous", "previous"] },
            ]
        }

        function test_a_double_tap_on_each_player_control(data) {
            const bar = createTemporaryObject(controls, root, { doubleTapPreviousEnabled: data.previousHasDoubleTap })
            const button = named(bar, data.button)
            verify(button, data.button)
            mouseDoubleClickSequence(button)
            wait(400)
            compare(bar.heard, data.heard)
        }
    }
}
