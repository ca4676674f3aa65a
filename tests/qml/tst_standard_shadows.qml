import QtQuick
import QtTest
import Kelo.Components

// The host's hideDropShadow drops every standard shadow, but not one a caller asked for.
Item {
    id: root
    width: 390
    height: 400

    Column {
        x: 24
        y: 24
        spacing: 24

        RoundedContainer { id: card; width: 200; height: 60 }
        RoundedContainer {
            id: customCard
            width: 200
            height: 60
            boxShadow: ({ color: "#40000000", x: 0, y: 4, blur: 8 })
        }
        RoundedButton { id: button; svg: "assets/icon_info.svg"; name: "Info" }
        IconStatus { id: mark; size: 24 }
        CircleCheckboxListTile { id: tile; width: 300; title: "Dumbbells" }
        InstructionsList { id: instructions; width: 300; instructions: ["One", "Two"] }
    }

    Component {
        id: castBox
        // A shadow under an opaque box, as the cards and round buttons cast theirs.
        Item {
            property alias kind: shadow.kind
            property alias opaqueBox: shadow.opaqueBox
            property alias cornerRadius: box.radius
            width: 160
            height: 120
            Rectangle { anchors.fill: parent; color: "#F9F7F4" }
            StandardShadow {
                id: shadow
                x: 30; y: 30; width: 100; height: 60
                cornerRadius: box.radius
            }
            Rectangle { id: box; x: 30; y: 30; width: 100; height: 60; color: "white" }
        }
    }

    TestCase {
        name: "StandardShadows"
        when: windowShown

        // The shadows inside an item (standard ones have a `forced` flag).
        function shadows(item, found) {
            if (item.forced !== undefined && item.blur !== undefined)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                shadows(item.children[i], found)
            return found
        }
        function drawn(item) {
            return shadows(item, []).filter(shadow => shadow.visible).length
        }

        // Under an opaque box the shadow leaves what the box covers undrawn: not a pixel of
        // the picture changes, whatever the box's corners and the shadow's offset.
        function test_what_an_opaque_box_covers_is_left_undrawn_unseen_data() {
            return [
                { tag: "card, square", kind: StandardShadow.Card, cornerRadius: 0 },
                { tag: "card, rounded", kind: StandardShadow.Card, cornerRadius: 20 },
                { tag: "button, round", kind: StandardShadow.Button, cornerRadius: 30 },
                { tag: "dot", kind: StandardShadow.Dot, cornerRadius: 5 },
            ]
        }
        function test_what_an_opaque_box_covers_is_left_undrawn_unseen(data) {
            const whole = createTemporaryObject(castBox, root, { kind: data.kind, cornerRadius: data.cornerRadius, opaqueBox: false })
            const hollow = createTemporaryObject(castBox, root, { kind: data.kind, cornerRadius: data.cornerRadius, opaqueBox: true, y: 130 })
            waitForRendering(hollow)
            const a = grabImage(whole)
            const b = grabImage(hollow)
            for (let y = 0; y < whole.height; ++y) {
                for (let x = 0; x < whole.width; ++x) {
                    if (!Qt.colorEqual(a.pixel(x, y), b.pixel(x, y)))
                        fail(`pixel ${x},${y}: ${a.pixel(x, y)} with the whole shadow, ${b.pixel(x, y)} hollow`)
                }
            }
        }

        function cleanup() {
            verify(TestHost.configure(JSON.stringify({ theme: { colors: {} } })))
        }

        function test_hide_drop_shadow_drops_the_standard_shadows_only() {
            const casters = [card, customCard, button, mark, tile, instructions]
            for (const caster of casters)
                verify(drawn(caster) > 0, "a shadow by default")

            verify(TestHost.configure(JSON.stringify({ theme: { colors: { hide_drop_shadow: true } } })))
            tryVerify(() => Theme.colors.hideDropShadow)
            for (const caster of [card, button, mark, tile, instructions])
                compare(drawn(caster), 0, "no standard shadow")
            compare(drawn(customCard), 1, "an explicit shadow stays")
        }

        function test_the_card_shadow_is_the_standard_one_unless_given() {
            const standard = shadows(card, [])[0]
            compare([standard.offsetX, standard.offsetY, standard.blur], [2, 3, 6])
            compare(String(standard.color), "#29000000")
            const custom = shadows(customCard, [])[0]
            compare([custom.offsetX, custom.offsetY, custom.blur], [0, 4, 8])
        }
    }
}
