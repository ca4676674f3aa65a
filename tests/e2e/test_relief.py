"""End to end: the relief flow on the reference host's virtual time against the sandbox:
the introduction, an information page, an assessment whose answer travels with the next
request, an exercise, the closing page, the infographic branch, leaving part way, failing
requests and a second user."""

import argparse
import json
import os
import sys
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-relief"
SHOTS = os.environ.get("KELO_RELIEF_SHOTS")
NEXT_PAGE = "/api/v1/relief/1/next_page"


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def next_page_bodies(service):
    return [r["body"] for r in service.requests() if r["method"] == "POST" and r["path"] == NEXT_PAGE]


def values_posted(service):
    return [r for r in service.requests() if r["path"] == "/api/v1/assessment_values"]


def shot(host, name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        host.screenshot(os.path.join(SHOTS, name + ".png"))


def start_flow(e2e, name=None):
    """Opens the introduction and moves on to the flow's first page."""
    host = e2e.host
    e2e.open("relief", reliefId=1)
    host.wait_routes(["relief"])
    host.wait_text("Let's ease your lower back tension.")
    host.advance(500)
    host.wait_text("Get Started")
    host.sleep(300)
    if name:
        shot(host, name)
    host.tap_text("Get Started")
    host.wait_routes(["relief-flow"])


def through_the_first_info_page(host):
    host.wait_text("Let's find where it hurts")
    host.advance(500)
    host.wait_text("Let's go")
    host.sleep(300)
    shot(host, "2-info-page")
    host.tap_text("Let's go")


def answer_pain(host, value):
    """Answers the pain question with `value` ("0" to "4"), the slider's position less one."""
    host.wait_text("How strong is your back pain right now?")
    host.drag_slider(0, value + 1)
    host.wait_text("Confirm")
    shot(host, "3-assessment")
    host.tap_text("Confirm")


def to_the_exercise(e2e, pain):
    """From the introduction through the first information page and the pain question
    (answered `pain`) to a running exercise."""
    host = e2e.host
    start_flow(e2e)
    through_the_first_info_page(host)
    answer_pain(host, pain)
    host.wait_text("PRESCRIPTION")
    host.advance_until_text("0:29")


def assert_left_without_restart(test, host, service, posted):
    report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
    test.assertIn("assessmentsSubmitted", report)
    host.wait_event("closed")
    host.sleep(200)
    test.assertEqual(len(next_page_bodies(service)), posted, "leaving posted node 0 again")


class ReliefFlowTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        sandbox.clear_requests()

    def e2e(self, **kwargs):
        return EndToEnd(HOST, sandbox=kwargs.pop("service", sandbox), user_id=kwargs.pop("user", USER),
                        host_args=("--offscreen", "--virtual-time"))

    def test_introduction_to_the_closing_page(self):
        with self.e2e() as e2e:
            host = e2e.host
            start_flow(e2e, "1-introduction")
            through_the_first_info_page(host)
            answer_pain(host, 1)

            host.wait_text("PRESCRIPTION")
            bodies = [json.loads(b) for b in next_page_bodies(sandbox)]
            self.assertEqual(bodies, [
                {"current_node": 0, "assessment_values": {}},
                {"current_node": 1, "assessment_values": {}},
                {"current_node": 2, "assessment_values": {"20": "1"}},
            ])
            self.assertEqual(values_posted(sandbox), [], "the flow's answer went to the values endpoint")

            host.advance_until_text("0:29")
            shot(host, "4-exercise")
            # The count-down running out moves the flow on.
            host.advance(30_000)
            host.wait_text("Nice work")
            self.assertEqual(json.loads(next_page_bodies(sandbox)[-1]),
                             {"current_node": 3, "assessment_values": {"20": "1"}})
            host.advance(500)
            host.wait_text("Finish")
            host.tap_text("Finish")

            host.wait_text("Thanks for trying kelo Relief.")
            host.advance(500)
            host.wait_text("Sounds Great")
            host.sleep(300)
            shot(host, "5-success")
            posted = len(next_page_bodies(sandbox))
            host.tap_text("Sounds Great")
            assert_left_without_restart(self, host, sandbox, posted)

    def test_the_infographic_branch_leaves_through_the_back_action(self):
        with self.e2e() as e2e:
            host = e2e.host
            to_the_exercise(e2e, 3)
            host.tap_name("Next")
            host.wait_text("Infographic")
            shot(host, "6-infographic")
            self.assertEqual(json.loads(next_page_bodies(sandbox)[-1]),
                             {"current_node": 4, "assessment_values": {"20": "3"}})
            posted = len(next_page_bodies(sandbox))
            host.back()
            assert_left_without_restart(self, host, sandbox, posted)

    def test_leave_anyway_from_an_exercise(self):
        with self.e2e() as e2e:
            host = e2e.host
            to_the_exercise(e2e, 1)
            host.tap_name("Back")
            host.wait_text("Leave without finishing?")
            host.sleep(300)
            shot(host, "7-leave-confirmation")
            posted = len(next_page_bodies(sandbox))
            host.tap_text("Leave Anyway")
            assert_left_without_restart(self, host, sandbox, posted)

    def test_a_configuration_sent_again_or_with_new_colours_leaves_a_running_exercise_alone(self):
        with self.e2e() as e2e:
            host = e2e.host
            to_the_exercise(e2e, 1)
            posted = len(next_page_bodies(sandbox))
            for shown, extra in (("0:28", {}), ("0:27", {"theme": {"colors": {"kelo_navy": "#102030"}}})):
                with self.subTest(shown=shown, extra=extra):
                    e2e.open("relief", reliefId=1, **extra)
                    host.advance(1000)
                    host.wait_text(shown)
                    self.assertEqual(len(next_page_bodies(sandbox)), posted, "the flow started again")

    def test_a_flow_left_at_the_bottom_starts_again_when_the_host_shows_it_again(self):
        with self.e2e() as e2e:
            host = e2e.host
            to_the_exercise(e2e, 1)
            host.tap_name("Back")
            host.wait_text("Leave Anyway")
            host.tap_text("Leave Anyway")
            host.wait_event("closed")
            sandbox.clear_requests()

            e2e.open("relief", reliefId=1)
            through_the_first_info_page(host)
            host.wait_text("How strong is your back pain right now?")
            self.assertEqual([json.loads(b) for b in next_page_bodies(sandbox)], [
                {"current_node": 0, "assessment_values": {"20": "1"}},
                {"current_node": 1, "assessment_values": {"20": "1"}},
            ])

    def test_a_flow_left_before_another_starting_page_starts_nothing(self):
        with self.e2e() as e2e:
            host = e2e.host
            start_flow(e2e)
            through_the_first_info_page(host)
            host.wait_text("How strong is your back pain right now?")
            host.back()
            host.wait_text("Leave Anyway")
            host.tap_text("Leave Anyway")
            host.wait_event("closed")
            sandbox.clear_requests()

            e2e.open("assessments")
            host.wait_routes(["assessments"])
            host.sleep(300)
            self.assertEqual(next_page_bodies(sandbox), [], "the replaced flow page started the flow again")

    def test_a_second_user_does_not_carry_the_first_users_answers(self):
        with self.e2e() as e2e:
            host = e2e.host
            start_flow(e2e)
            through_the_first_info_page(host)
            answer_pain(host, 1)
            host.wait_text("PRESCRIPTION")
            sandbox.clear_requests()

            host.get_result(sandbox.payload("relief", user_id="e2e-relief-other", reliefId=1))
            host.wait_text("Let's find where it hurts")
            self.assertEqual([json.loads(b) for b in next_page_bodies(sandbox)],
                             [{"current_node": 0, "assessment_values": {}}])


class FailureTest(unittest.TestCase):
    def check_error_screen(self, fault, name):
        with Sandbox(SANDBOX, args=("--fail", fault)) as failing, \
                EndToEnd(HOST, sandbox=failing, user_id=USER, host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            start_flow(e2e)
            host.wait_text("Something went wrong.")
            host.sleep(200)
            shot(host, name)
            host.tap_text("GO BACK")
            host.wait_event("closed")

    def test_a_failing_next_page_request_shows_the_error_screen(self):
        self.check_error_screen(f"POST {NEXT_PAGE}=500", "8-next-page-error")

    def test_a_missing_information_page_shows_the_error_screen(self):
        self.check_error_screen("GET /api/v1/info_pages/1=404", "9-missing-info-page")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
