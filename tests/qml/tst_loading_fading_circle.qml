import QtQuick
import QtTest
import Kelo.Components

Item {
    width: 200
    height: 200

    LoadingFadingCircle {
        id: standard
    }

    // What the spinner draws, held still: each test sets the phase it draws.
    FadingDots {
        id: splash
        x: 60
        width: 80
        height: 80
        color: "#F05449"
    }

    TestCase {
        name: "LoadingFadingCircle"
        when: windowShown

        // Each dot's centre as drawn, 0 at the top then clockwise, over the white window.
        function drawnDots(spinner) {
            waitForRendering(spinner)
            const image = grabImage(spinner)
            const size = spinner.width
            const orbit = size / 2 - size * 0.15 / 2
            const found = []
            for (let i = 0; i < 12; ++i) {
                const angle = i * Math.PI / 6
                const x = Math.round(size / 2 + orbit * Math.sin(angle))
                const y = Math.round(size / 2 - orbit * Math.cos(angle))
                found.push(image.pixel(x, y))
            }
            return found
        }

        // The least green is the most of the spinner's red over white.
        function brightest(dots) {
            let best = 0
            for (let i = 1; i < dots.length; ++i) {
                if (dots[i].g < dots[best].g)
                    best = i
            }
            return best
        }

        function test_defaults_to_50_across_in_the_icons_colour() {
            compare(standard.width, 50)
            compare(standard.height, 50)
            compare(standard.color, Theme.colors.iconsColor)
            compare(standard.cycleDuration, 1200)
        }

        function test_the_brightest_dot_moves_one_place_every_twelfth_of_a_cycle() {
            splash.phase = 0.25
            const first = brightest(drawnDots(splash))
            compare(first, 0, "at a quarter cycle the top dot is brightest")
            splash.phase = 0.25 + 1 / 12
            compare(brightest(drawnDots(splash)), 1)
            splash.phase = 1.25
            compare(brightest(drawnDots(splash)), first, "one cycle brings it back")
        }

        function test_dots_are_drawn_in_the_given_colour_round_an_empty_middle() {
            splash.phase = 0.25
            const top = drawnDots(splash)[0]
            fuzzyCompare(top.r, 0xF0 / 255, 0.01)
            fuzzyCompare(top.g, 0x54 / 255, 0.01)
            fuzzyCompare(top.b, 0x49 / 255, 0.01)
            const across = drawnDots(splash)[6]
            verify(across.g > 0.98, "the one across from it has faded out: " + across)
            compare(grabImage(splash).pixel(40, 40), Qt.color("white"), "nothing in the middle")
        }

        function test_it_turns_while_shown() {
            const before = standard.phase
            wait(100)
            verify(standard.phase !== before)
        }
    }
}
