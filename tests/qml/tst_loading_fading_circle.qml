import QtQuick
import QtTest
import Kelo.Components

Item {
    width: 200
    height: 200

    LoadingFadingCircle {
        id: standard
    }

    LoadingFadingCircle {
        id: splash
        size: 80
        color: "#F05449"
        visible: false
    }

    TestCase {
        name: "LoadingFadingCircle"
        when: windowShown

        function dots(spinner) {
            const found = []
            for (let i = 0; i < spinner.children.length; ++i) {
                const spoke = spinner.children[i]
                if (spoke.children.length === 1)
                    found.push(spoke.children[0])
            }
            return found
        }

        function brightest(spinner) {
            const all = dots(spinner)
            let best = 0
            for (let i = 1; i < all.length; ++i) {
                if (all[i].opacity > all[best].opacity)
                    best = i
            }
            return best
        }

        function test_defaults_to_50_across_in_the_icons_colour() {
            compare(standard.width, 50)
            compare(standard.height, 50)
            compare(standard.color, Theme.colors.iconsColor)
            compare(standard.cycleDuration, 1200)
            compare(dots(standard).length, 12)
        }

        function test_the_brightest_dot_moves_one_place_every_twelfth_of_a_cycle() {
            splash.phase = 0.25
            const first = brightest(splash)
            splash.phase = 0.25 + 1 / 12
            compare(brightest(splash), (first + 1) % 12)
            splash.phase = 1.25
            compare(brightest(splash), first, "one cycle brings it back")
        }

        function test_dots_take_the_given_size_and_colour() {
            const dot = dots(splash)[0]
            fuzzyCompare(dot.width, 80 * 0.15, 0.001)
            compare(dot.color, Qt.color("#F05449"))
        }

        function test_it_turns_while_shown() {
            const before = standard.phase
            wait(100)
            verify(standard.phase !== before)
        }
    }
}
