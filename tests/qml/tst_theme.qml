import QtQuick
import QtTest
import Kelo.Components

Item {
    width: 390
    height: 200

    Text {
        id: themed
        text: "Themed"
        color: Theme.colors.keloNavy
        font: Theme.text.bodyMedium
    }

    Rectangle {
        id: optional
        color: Theme.colorOr(Theme.colors.sliderInputColor, Theme.colors.assessments)
    }

    TestCase {
        name: "Theme"

        function cleanup() {
            verify(TestHost.configure("{}"))
            wait(0)
        }

        function test_a_new_host_theme_rethemes_by_binding_alone() {
            compare(themed.color, Qt.color("#172957"))
            compare(themed.font.pixelSize, 12)
            compare(themed.font.family, "Montserrat")
            verify(TestHost.configure(JSON.stringify({
                fontFamily: "Lato",
                theme: { colors: { kelo_navy: "#010203" }, text_styles: { body_medium: { size: 20, weight: 700 } } }
            })))
            tryCompare(themed, "color", Qt.color("#010203"))
            compare(themed.font.pixelSize, 20)
            compare(themed.font.weight, Font.Bold)
            compare(themed.font.family, "Lato")
        }

        function test_optional_colours_are_absent_until_the_host_sets_them() {
            compare(Theme.colors.sliderInputColor, undefined)
            compare(optional.color, Theme.colors.assessments)
            verify(TestHost.configure(JSON.stringify({ theme: { colors: { slider_input_color: "#00FF00" } } })))
            tryCompare(optional, "color", Qt.color("#00FF00"))
        }

        function test_fifteen_text_styles() {
            const styles = ["displayLarge", "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
                            "headlineSmall", "titleLarge", "titleMedium", "titleSmall", "bodyLarge", "bodyMedium",
                            "bodySmall", "labelLarge", "labelMedium", "labelSmall"]
            compare(Object.keys(Theme.text).length, styles.length)
            for (const style of styles)
                verify(Theme.text[style] !== undefined, style)
            compare(Theme.text.displayLarge.pixelSize, 56)
            compare(Theme.text.labelSmall.pixelSize, 10)
        }
    }
}
