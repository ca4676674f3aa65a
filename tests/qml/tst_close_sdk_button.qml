import QtQuick
import QtTest
import Kelo.Components

Rectangle {
    width: 390
    height: 200
    color: "#172957"

    CloseSdkButton {
        id: close
        anchors.centerIn: parent
    }

    TestCase {
        name: "CloseSdkButton"
        when: windowShown

        function test_it_is_a_named_icon_button() {
            compare(close.Accessible.name, "Close")
            verify(close.width >= 48 && close.height >= 48, "a touch target of at least 48")
        }

        function test_pressing_it_reports_usage_and_closes_the_module() {
            const before = TestHost.closeRequests
            mouseClick(close)
            compare(TestHost.closeRequests, before + 1)
            const reports = TestHost.reports
            compare(reports[reports.length - 1],
                    'receiveResult {"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,"workoutsStarted":0,"workoutsCompleted":0}')
        }
    }
}
