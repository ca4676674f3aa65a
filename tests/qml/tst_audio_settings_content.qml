import QtQuick
import QtTest
import Kelo.Components

Rectangle {
    width: 390
    height: 844
    color: "white"

    property int workoutConfirms: 0

    Column {
        width: 342
        x: 24
        spacing: 24

        AudioSettingsContent {
            id: workout
            width: parent.width
            onConfirm: workoutConfirms += 1
        }

        PrescriptionAudioSettingsContent {
            id: prescription
            width: parent.width
        }
    }

    SignalSpy {
        id: prescriptionConfirms
        target: prescription
        signalName: "confirm"
    }

    TestCase {
        name: "AudioSettingsContent"
        when: windowShown

        function find(item, test) {
            if (test(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], test)
                if (found)
                    return found
            }
            return null
        }
        function row(content, title) {
            const found = find(content, item => item.title === title && item.subtitle !== undefined)
            verify(found, "row " + title)
            return found
        }
        function shows(content, text) {
            return find(content, item => item.text === text && item.visible) !== null
        }

        function test_each_dialog_has_its_own_texts_data() {
            return [
                { tag: "workout", content: workout, confirm: "Confirm",
                  explanation: "Select the types of audio you\u2019d like to hear during each exercise." },
                { tag: "prescription", content: prescription, confirm: "CONFIRM",
                  explanation: "Select the types of audio you'd like to hear during each exercise." },
            ]
        }
        function test_each_dialog_has_its_own_texts(data) {
            verify(shows(data.content, "Audio Settings"))
            verify(shows(data.content, data.explanation), data.explanation)
            verify(shows(data.content, data.confirm), data.confirm)
            compare(row(data.content, "Form Tips").subtitle, "Guidance on setting up each exercise ")
            compare(row(data.content, "Exercise Name").subtitle, "Exercise name at beginning of set")
            compare(row(data.content, "Timing Cues").subtitle, "Countdowns and half-way notifications")
        }

        function test_a_tap_flips_the_row_of_its_own_player_only_data() {
            return [
                { tag: "workout Timing Cues", content: workout, other: prescription, title: "Timing Cues" },
                { tag: "prescription Exercise Name", content: prescription, other: workout, title: "Exercise Name" },
                { tag: "workout Form Tips", content: workout, other: prescription, title: "Form Tips" },
            ]
        }
        function test_a_tap_flips_the_row_of_its_own_player_only(data) {
            const tapped = row(data.content, data.title)
            const mirror = row(data.other, data.title)
            compare(tapped.value, true)
            mouseClick(tapped)
            tryCompare(tapped, "value", false)
            compare(mirror.value, true)
            mouseClick(tapped)
            tryCompare(tapped, "value", true)
        }

        function test_confirm_calls_on_confirm() {
            const before = workoutConfirms
            mouseClick(find(workout, item => item.text === "Confirm" && item.clicked !== undefined))
            compare(workoutConfirms, before + 1)
            mouseClick(find(prescription, item => item.text === "CONFIRM" && item.clicked !== undefined))
            compare(prescriptionConfirms.count, 1)
        }
    }
}
