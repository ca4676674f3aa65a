"""End to end: the prescriptions list against the sandbox, from a user who has answered
nothing (the empty state) to one whose answers prescribe exercises (a section per body
segment, a tile per exercise, a tap opening the exercise page)."""

import argparse
import json
import sys
import time
import unittest
import urllib.parse

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-prescriptions"


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def service(method, path, body=None):
    return sandbox.service(method, path, body)["result"]


def prescribed_segments():
    """(label, [exercise names]) of every body segment the service prescribes for, in order."""
    query = urllib.parse.urlencode({"user_id": USER, "exclude_all_equipment": "true"})
    segments = service("GET", "/api/v1/body_segments/body_segment_exercises?" + query)
    return [(s["label"], [e["name"] for e in s["prescribed_execises"]])
            for s in segments if s["prescribed_execises"]]


class PrescriptionsListTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def open_list(self, e2e):
        e2e.open("prescriptions")
        e2e.host.wait_routes(["prescriptions"])
        e2e.host.wait_text("Prescriptions")

    def test_a_user_without_answers_sees_the_empty_state(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            self.open_list(e2e)
            e2e.host.wait_text("You won't have any prescriptions… yet!")
            texts = e2e.host.texts()
            self.assertEqual(texts, [
                "Prescriptions",
                "Assessment-driven exercises curated for you. Try each one for a minute, or more!",
                "You won't have any prescriptions… yet!",
                "Complete your assessments to get exercises prescribed for you.",
            ])

    def test_answers_prescribe_sections_of_tiles_that_open_their_exercise(self):
        # "Aches most days" on Wall Angel flags the shoulders and the upper back yellow.
        service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        expected = prescribed_segments()
        self.assertGreaterEqual(len(expected), 2, "the answer must prescribe for two segments")

        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.open_list(e2e)
            first_label = expected[0][0].upper()
            host.wait_text(first_label)
            shown = host.texts()
            self.assertNotIn("You won't have any prescriptions… yet!", shown)
            order = []
            for label, names in expected:
                order.append(label.upper())
                order.extend(names)
            self.assertEqual([t for t in shown if t in order], order,
                             "each label must come before its own tiles, segments in service order")

            second_segment_first_tile = expected[1][1][0]
            host.tap_text(second_segment_first_tile)
            host.wait_routes(["prescriptions", "prescription"])

    def test_each_tile_picture_is_fetched_once(self):
        service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            sandbox.clear_requests()
            self.open_list(e2e)
            e2e.host.wait_text(prescribed_segments()[0][0].upper())

            def pictures():
                return [r["path"] for r in sandbox.requests(api_only=False) if r["path"].endswith(".jpg")]
            deadline = time.monotonic() + 5
            while not pictures() and time.monotonic() < deadline:
                time.sleep(0.05)
            # The tiles are laid out by now; a picture asked for again would come in this time.
            e2e.host.sleep(1000)
            fetched = pictures()
            self.assertTrue(fetched, "the tiles show pictures")
            self.assertEqual(sorted(fetched), sorted(set(fetched)), "a tile's picture was fetched more than once")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0], *rest])
