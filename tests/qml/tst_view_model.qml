import QtQuick
import QtTest
import Kelo.Components
import KeloTest

Item {
    StartingPageModel {
        id: model
    }

    Text {
        id: shown
        text: model.state.startingPage ?? ""
    }

    TestCase {
        name: "ViewModel"

        function test_a_view_model_in_qml_finds_its_module_and_follows_it() {
            compare(shown.text, "splash-page")
            verify(TestHost.configure(JSON.stringify({ startingPage: "assessments" })))
            tryCompare(shown, "text", "assessments")
            verify(TestHost.configure(JSON.stringify({ startingPage: "splash-page" })))
            tryCompare(shown, "text", "splash-page")
        }
    }
}
