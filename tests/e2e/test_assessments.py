"""End to end: answering single assessments, a two-sided test and a series against the
sandbox, from the list or from a host that opens one assessment, down to the bodies the
service receives and the usage report the host gets."""

import argparse
import json
import sys
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-assessments"


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def submitted_bodies():
    return [json.loads(r["body"]) for r in sandbox.requests()
            if r["method"] == "POST" and r["path"] == "/api/v1/assessment_values"]


def tap_name_once_shown(host, name, timeout=5.0):
    """Taps a control that a page sliding in may still hold outside the window."""
    deadline = time.monotonic() + timeout
    while True:
        reply = host.command_line(f"tap-name {name}")
        if reply == "ok":
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"tap-name {name!r} answered {reply!r}")
        host.sleep(50)


def report(event):
    return json.loads(event[len("receiveResult "):])


class AssessmentsTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        sandbox.clear_requests()

    def open_list(self, e2e):
        e2e.open("assessments")
        e2e.host.wait_routes(["assessments"])
        e2e.host.wait_text("0/6 complete")

    def answer_lower_back_comfort(self, e2e):
        """From the list: opens the drop-down assessment, answers it and confirms, ending
        on the completion dialog."""
        host = e2e.host
        self.open_list(e2e)
        host.tap_text("Lower Back Comfort")
        host.wait_text("QUESTION")
        host.tap_text("Stiff in the morning")
        host.tap_text("Aches most days")
        host.tap_text("Confirm")
        host.wait_routes(["assessments", "assessment", "AssessmentCompleteDialog"])

    def test_a_single_assessment_is_sent_and_marked_complete(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.answer_lower_back_comfort(e2e)
            self.assertEqual(submitted_bodies(), [[{"user_id": USER, "assessment_values": {"3": "2"}}]])

            host.tap_text("See All Assessments")
            host.wait_routes(["assessments"])
            host.wait_text("1/6 complete")
            host.tap_name("Back")
            self.assertEqual(report(host.wait_event("receiveResult")),
                             {"assessmentsStarted": 1, "assessmentsSubmitted": 1, "exercisesViewed": 0,
                              "workoutsStarted": 0, "workoutsCompleted": 0})

    def test_continue_opens_the_next_assessment_of_the_category(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.answer_lower_back_comfort(e2e)
            host.tap_text("Continue")
            host.wait_routes(["assessments", "assessment"])
            host.wait_text("Which picture looks most like your hinge?")

    def test_a_two_sided_test_sends_both_sides_in_one_request(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            e2e.open("assessment", assessmentId=2)
            host.wait_text("NECK ROTATION")
            # The information sheet opens by itself for an assessment with a video.
            host.wait_routes(["assessment", "AssessmenInfoDialog"])
            host.command_line("tap-text NECK ROTATION")  # the barrier closes the sheet
            host.wait_routes(["assessment"])
            host.tap_text("Less than 45°")
            host.tap_text("Confirm Side")
            host.sleep(300)
            self.assertEqual(submitted_bodies(), [])
            self.assertNotIn("Confirm Values", host.texts(), "the right side starts unanswered")
            host.tap_text("80° or more")
            host.tap_text("Confirm Values")
            host.wait_routes(["assessment", "AssessmentCompleteDialog"])
            self.assertEqual(submitted_bodies(), [[{"user_id": USER, "assessment_values": {
                "2": {"left_value": "1", "right_value": "3"}}}]])
            # Opened on this one assessment: the dialog only leaves the module.
            self.assertNotIn("Continue", host.texts())
            host.tap_text("All Done")
            self.assertEqual(report(host.wait_event("receiveResult"))["assessmentsSubmitted"], 1)
            host.wait_event("closed")

    def test_a_series_is_sent_once_after_its_last_question(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.open_list(e2e)
            host.tap_text("Lower Body Check")
            host.wait_text("QUESTION 1/3")
            host.drag_slider(0, 2)
            host.tap_text("Continue")
            host.wait_text("QUESTION 2/3")
            host.tap_text("Touches at 5 cm")
            host.tap_name("Back")
            host.wait_text("QUESTION 1/3")
            host.tap_text("Continue")
            host.wait_text("QUESTION 2/3")
            self.assertNotIn("Continue", host.texts(), "going back dropped the answer of question 2")
            host.tap_text("Touches at 10 cm or more")
            host.tap_text("Continue")
            host.wait_text("QUESTION 3/3")
            host.tap_text("10 to 30 seconds")
            self.assertEqual(submitted_bodies(), [])
            host.tap_text("Complete")
            host.wait_routes(["assessments", "assessment-series", "AssessmentSeriesCompleteDialog"])
            self.assertEqual(submitted_bodies(), [[{"user_id": USER, "assessment_values": {
                "5": "2", "6": "3", "7": "2"}}]])
            host.wait_text("LOWER BODY CHECK")
            host.tap_text("See All Assessments")
            host.wait_routes(["assessments"])
            host.wait_text("1/6 complete")

    def test_the_series_close_button_asks_before_leaving(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.open_list(e2e)
            host.tap_text("Lower Body Check")
            host.wait_text("QUESTION 1/3")
            host.drag_slider(0, 2)
            host.tap_text("Continue")
            host.wait_text("QUESTION 2/3")
            for answer, tap, routes in (
                    ("Stay and Finish", host.tap_text, ["assessments", "assessment-series"]),
                    ("Close", host.tap_name, ["assessments", "assessment-series"]),
                    ("Leave Anyway", host.tap_text, ["assessments"])):
                with self.subTest(answer):
                    tap_name_once_shown(host, "Close")
                    host.wait_text("If you leave now, your responses won't be saved.")
                    self.assertIn("Leave without finishing?", host.texts())
                    self.assertEqual(host.routes(), ["assessments", "assessment-series", "KeloDialog"])
                    tap(answer)
                    host.wait_routes(routes)
            self.assertEqual(submitted_bodies(), [])


class ServiceFailureTest(unittest.TestCase):
    def test_a_failing_service_shows_the_error_screen(self):
        with Sandbox(SANDBOX, args=("--fail", "/api/v1/assessments=500")) as failing, \
                EndToEnd(HOST, sandbox=failing, user_id=USER) as e2e:
            e2e.open("assessments")
            e2e.host.wait_text("Something went wrong.")
            e2e.host.tap_text("GO BACK")
            e2e.host.wait_event("closed")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
