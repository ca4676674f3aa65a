"""End to end: the health score screen against the sandbox's own derivation of the score
and the body flags, from a user who has answered nothing to one whose answers flag every
segment (collapsed to three, SEE ALL, SEE LESS; the gap under the score card only while
collapsed), and a failing flags request."""

import argparse
import sys
import time
import unittest
import urllib.parse

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-health-score"
TILE = "kelo Health Score"
FIXED = ["Health Score", "/100", "Body Segments", "SEE ALL", "SEE LESS"]


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def service(method, path, body=None):
    return sandbox.service(method, path, body)["result"]


def derived(user):
    """(score text, [segment labels]) as the service derives them for the user."""
    query = urllib.parse.urlencode({"user_id": user})
    score = service("GET", "/api/v1/movement_health/score?" + query).get("movement_health_score", 0)
    flags = service("GET", "/api/v1/body_segments/user_body_flags?" + query)
    return str(score), [f["label"] for f in flags]


def open_health_score(e2e):
    e2e.open("movement-health-dashboard", dashboard_items=["health-score"])
    e2e.host.wait_text(TILE)
    e2e.host.tap_text(TILE)
    e2e.host.wait_routes(["movement-health-dashboard", "health-score"])


def texts_once(host, settled, timeout=5.0):
    """The shown texts once `settled(texts)` holds (or the time is up): pages slide and the
    heading folds over half a second."""
    deadline = time.monotonic() + timeout
    while True:
        shown = host.texts()
        if settled(shown) or time.monotonic() >= deadline:
            return shown
        host.sleep(50)


def page_texts(host):
    """The texts of the health score page once the dashboard below has slid out of sight."""
    return texts_once(host, lambda shown: TILE not in shown)


def gap_under_the_card(host):
    """From the score card's lower edge to the top of the row of "Body Segments", once the
    layout has stopped moving. The card's "/100" stands 12 inside its lower edge; the
    heading is centred in its row of 48."""
    def measure():
        score = host.rect_text("/100")
        heading = host.rect_text("Body Segments")
        return heading["y"] + heading["height"] / 2 - 24 - (score["y"] + score["height"] + 12)
    last = measure()
    deadline = time.monotonic() + 5
    while True:
        host.sleep(100)
        now = measure()
        if now == last or time.monotonic() >= deadline:
            return now
        last = now


class HealthScoreTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def test_a_fresh_user_sees_an_empty_ring_and_no_segments(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            open_health_score(e2e)
            e2e.host.wait_text("Body Segments")
            self.assertEqual(page_texts(e2e.host), ["Health Score", "0", "/100", "Body Segments"])

    def test_answers_flag_every_segment_collapsed_to_three_until_see_all(self):
        # One answer per group of segments: together they flag all seven.
        service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {
            "1": "4", "2": {"left_value": "1", "right_value": "2"}, "5": "2",
            "8": {"left_value": "3", "right_value": "3"}, "9": {"left_value": "1", "right_value": "3"}}}])
        score, labels = derived(USER)
        self.assertEqual(len(labels), 7, "the answers must flag every segment")

        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            open_health_score(e2e)
            host.wait_text("SEE ALL")
            self.assertEqual(page_texts(host), ["Health Score", score, "/100", "Body Segments", "SEE ALL", *labels[:3]])

            self.assertAlmostEqual(gap_under_the_card(host), 32, delta=1)

            host.tap_text("SEE ALL")
            host.wait_text("SEE LESS")
            shown = texts_once(host, lambda texts: "Health Score" not in texts)
            self.assertNotIn("Health Score", shown, "the heading folds away")
            self.assertEqual([t for t in shown if t not in FIXED and t != score], labels)
            self.assertAlmostEqual(gap_under_the_card(host), 0, delta=1, msg="the gap is only while collapsed")

            host.tap_text("SEE LESS")
            host.wait_text("SEE ALL")
            host.wait_text("Health Score")
            self.assertEqual([t for t in host.texts() if t not in FIXED and t != score], labels[:3])

    def test_a_failing_flags_request_shows_the_error_screen_and_go_back_returns(self):
        with EndToEnd(HOST, SANDBOX, user_id=USER,
                      sandbox_args=("--fail", "GET /api/v1/body_segments/user_body_flags=500")) as e2e:
            host = e2e.host
            open_health_score(e2e)
            host.wait_text("Something went wrong.")
            self.assertNotIn("Body Segments", page_texts(host))
            host.tap_text("GO BACK")
            host.wait_routes(["movement-health-dashboard"])
            host.wait_text(TILE)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
