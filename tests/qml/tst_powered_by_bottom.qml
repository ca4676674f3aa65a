import QtQuick
import QtTest
import Kelo.Components

Item {
    width: 390
    height: 844

    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    PoweredByBottom {
        id: coloured
        width: 390
        backgroundColor: "#F9F7F4"
    }

    TestCase {
        name: "PoweredByBottom"
        when: windowShown

        function findText(item, text) {
            if (item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_a_bar_60_high_with_the_label_and_logo_centred_above_16_free_units() {
            compare(footer.height, 60)
            compare(footer.color, Qt.color("white"))
            const label = findText(footer, "Powered by")
            verify(label !== null)
            const row = label.parent
            const logo = row.children[1]
            compare(logo.height, 16)
            verify(logo.width > 0, "the logo keeps its aspect ratio")
            compare(row.spacing, 4)
            const rowInFooter = row.mapToItem(footer, 0, 0)
            fuzzyCompare(rowInFooter.x + row.width / 2, footer.width / 2, 1)
            verify(rowInFooter.y + row.height <= footer.height - 16)
        }

        function test_the_background_colour_can_be_chosen() {
            compare(coloured.color, Qt.color("#F9F7F4"))
        }

        function test_the_label_uses_the_body_medium_style() {
            const label = findText(footer, "Powered by")
            compare(label.font.pixelSize, Theme.text.bodyMedium.pixelSize)
            compare(label.font.family, Theme.fontFamily)
        }
    }
}
