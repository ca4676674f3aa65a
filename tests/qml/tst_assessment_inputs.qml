import QtQuick
import QtTest
import Kelo.Components

// The assessment inputs where the drawing is the behaviour: the discrete slider answers
// when the handle is let go, the drop-down picture's lower corners are curved, the list
// entry's picture takes its whole box, and the busy indicator wears the icons colour.
Rectangle {
    id: root
    width: 390
    height: 844
    color: "red"

    readonly property var threeValues: [
        { id: 1, description: "First", value: "v1", image: "" },
        { id: 2, description: "Second", value: "v2", image: "" },
        { id: 3, description: "Third", value: "v3", image: "" },
    ]

    Component {
        id: discreteSlider
        DiscreteSliderValues {
            width: 342
            availableAssessmentValues: root.threeValues
        }
    }
    Component {
        id: dropDown
        DropDownValues {
            width: 342
            availableAssessmentValues: root.threeValues
        }
    }
    Component {
        id: listItem
        AssessmentListItemInfo {
            width: 342
            title: "Toe Touch"
            description: "Reach down"
        }
    }
    Component {
        id: inputContent
        AssessmentInputContent {
            width: 390
            height: 844
            busy: true
        }
    }

    SignalSpy {
        id: answers
        signalName: "valueChanged"
    }

    TestCase {
        name: "AssessmentInputs"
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
        function shownText(item, text) {
            return find(item, child => child.text === text && child.font !== undefined && child.visible) !== null
        }
        function isWhite(color) {
            return color.r > 0.98 && color.g > 0.98 && color.b > 0.98
        }

        function test_the_discrete_slider_changes_its_picture_and_answers_when_let_go() {
            const input = createTemporaryObject(discreteSlider, root)
            answers.clear()
            answers.target = input
            const slider = find(input, child => child.dragCompleted !== undefined)
            verify(slider, "the slider")
            waitForRendering(input)
            verify(shownText(input, "First"))

            mousePress(slider, 22, slider.height / 2)
            for (let step = 1; step <= 10; ++step)
                mouseMove(slider, 22 + (slider.width / 2 - 22) * step / 10, slider.height / 2)
            compare(slider.value, 2, "the handle is on the second value")
            verify(shownText(input, "First"), "the description waits for the drag to end")
            compare(answers.count, 0)

            mouseRelease(slider, slider.width / 2, slider.height / 2)
            verify(shownText(input, "Second"))
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], "v2")
        }

        function test_an_open_drop_down_panel_has_curved_lower_corners() {
            const input = createTemporaryObject(dropDown, root)
            waitForRendering(input)
            const header = find(input, child => child.text === "First" && child.font !== undefined)
            mouseClick(header)
            const card = find(input, child => child.objectName === "panelCard")
            let lastHeight = -1
            tryVerify(() => {
                const settled = card.height === lastHeight && card.height > 200
                lastHeight = card.height
                return settled
            }, 3000, "the panel opens")
            const corner = card.mapToItem(root, 1, card.height - 2)
            const image = grabImage(root)
            verify(!isWhite(image.pixel(corner.x, corner.y)), "the corner outside the curve is not painted")
            const inside = card.mapToItem(root, 12, card.height - 2)
            verify(isWhite(image.pixel(inside.x, inside.y)), "the body's white bottom edge")
        }

        function test_the_list_entry_picture_fills_its_82_square() {
            const item = createTemporaryObject(listItem, root)
            const picture = find(item, child => child !== item && child.imageUrl !== undefined)
            verify(picture)
            compare(picture.width, 82)
            compare(picture.height, 82)
        }

        function test_the_completed_mark_shows_on_completed_entries_only_data() {
            return [
                { tag: "completed", isComplete: true },
                { tag: "not completed", isComplete: false },
            ]
        }

        function test_the_completed_mark_shows_on_completed_entries_only(data) {
            const item = createTemporaryObject(listItem, root, { isComplete: data.isComplete })
            waitForRendering(item)
            const shownMark = () => find(item, child => child.visible && child.Accessible.name === "Completed")
            const mark = shownMark()
            compare(mark !== null, data.isComplete)
            if (mark) {
                compare(mark.width, 25)
                compare(mark.height, 25)
            }
            // An answer given (or a reload) while the list is shown changes the entry in place.
            item.isComplete = !data.isComplete
            compare(shownMark() !== null, !data.isComplete)
        }

        function test_the_busy_indicator_wears_the_icons_colour() {
            verify(TestHost.configure(JSON.stringify({ theme: { colors: { icons_color: "#123456",
                                                                          assessments: "#AA0000" } } })))
            const content = createTemporaryObject(inputContent, root)
            const spinner = find(content, child => child.cycleDuration !== undefined)
            verify(spinner && spinner.visible)
            tryCompare(spinner, "color", Qt.color("#123456"))
        }
    }
}
