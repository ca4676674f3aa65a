"""End to end: the platform back action (the automation command `back`, as a host's back
button or the Escape key gives it) against the sandbox: it does what the top screen's own
back control does, closes dialogs and sheets, pops pages, and leaves the module from the
only route with the usage report."""

import argparse
import json
import sys
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-back"
FRESH_REPORT = {"assessmentsStarted": 0, "assessmentsSubmitted": 0, "exercisesViewed": 0,
                "workoutsStarted": 0, "workoutsCompleted": 0}


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


class BackActionTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def expect_left(self, host, report=None):
        """The module left: the usage report, then the close."""
        sent = host.wait_event("receiveResult")
        host.wait_event("closed")
        self.assertEqual(json.loads(sent[len("receiveResult "):]), report or FRESH_REPORT)
        names = [text for _, text in host.events]
        self.assertLess(names.index(sent), names.index("closed"))

    def test_back_on_the_first_screen_leaves_the_module(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            e2e.open("directory")
            e2e.host.wait_routes(["directory"])
            e2e.host.back()
            self.expect_left(e2e.host)

    def test_back_in_a_series_steps_back_closes_the_dialog_then_the_page(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            e2e.open("assessments")
            host.wait_text("0/6 complete")
            host.tap_text("Lower Body Check")
            host.wait_text("QUESTION 1/3")
            host.drag_slider(0, 2)
            host.tap_text("Continue")
            host.wait_text("QUESTION 2/3")

            # The series' own back control steps back a question.
            host.back()
            host.wait_text("QUESTION 1/3")
            self.assertEqual(host.routes(), ["assessments", "assessment-series"])

            # Its close control asks first; back closes that question and nothing else.
            host.tap_name("Close")
            host.wait_text("Leave without finishing?")
            self.assertEqual(host.routes(), ["assessments", "assessment-series", "KeloDialog"])
            host.back()
            self.assertEqual(host.routes(), ["assessments", "assessment-series"])
            host.wait_text("QUESTION 1/3")

            # On the first question back closes the page, and on the list it leaves.
            host.back()
            self.assertEqual(host.routes(), ["assessments"])
            host.back()
            self.expect_left(host, dict(FRESH_REPORT, assessmentsStarted=1))

    def test_back_closes_a_sheet_over_the_only_page_and_then_leaves(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            e2e.open("assessment", assessmentId=2)
            # The information sheet opens by itself for an assessment with a video.
            host.wait_routes(["assessment", "AssessmenInfoDialog"])
            host.back()
            # The sheet slides down before its route goes.
            host.wait_routes(["assessment"])
            host.wait_text("NECK ROTATION")
            host.back()
            self.expect_left(host)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
