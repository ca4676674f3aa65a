import QtQuick
import QtTest
import Kelo.Components

// The host's hideDropShadow drops every standard shadow, but not one a caller asked for.
Item {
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
