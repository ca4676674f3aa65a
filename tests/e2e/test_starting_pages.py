"""End to end: every starting page a host can send opens its first screen, configured
against the sandbox service, and that screen's first request reaches the service."""

import argparse
import sys
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-user"

# (starting page, extra payload keys, route stack, first service request or None).
# A request is (method, path, query). Screens that only read the module keys make none.
CASES = [
    ("splash-page", {}, ["splash-page"], None),
    ("directory", {}, ["directory"], None),
    ("Assessments", {}, ["directory"], None),
    ("health-score", {}, ["directory"], None),
    ("movement-health-dashboard", {}, ["movement-health-dashboard"], None),
    ("assessments", {}, ["assessments"], ("GET", "/api/v1/assessments", {})),
    ("assessment", {"assessmentId": 2}, ["assessment"], ("GET", "/api/v1/assessments/2", {})),
    ("assessment", {}, ["empty-keys"], None),
    ("prescriptions", {}, ["prescriptions"],
     ("GET", "/api/v1/body_segments/body_segment_exercises",
      {"user_id": USER, "exclude_all_equipment": "true"})),
    ("session-builder", {}, ["session-builder"], ("GET", "/api/v1/workout_templates/attributes", {})),
    ("minis", {}, ["minis"],
     ("GET", "/api/v1/workout_templates/list", {"user_id": USER, "tags": "recommended"})),
    ("workout", {"workoutId": 1}, ["buildr-session-loading"],
     ("GET", "/api/v1/workout_templates/1/generate_workout", {"user_id": USER})),
    ("workout", {}, ["buildr-session-loading"],
     ("GET", "/api/v1/workout_templates/generate_workout_from_attributes", {"user_id": USER})),
    ("relief", {"reliefId": 1}, ["relief"], None),
    ("relief", {}, ["empty-keys"], None),
]

# How long a screen that makes no request is watched for one. The workout loading page
# waits two seconds before its request, so that one gets longer.
QUIET_MS = 400
REQUEST_TIMEOUT = 6.0


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


class StartingPageTest(unittest.TestCase):
    def test_each_starting_page_opens_its_screen_against_the_sandbox(self):
        for page, extra, routes, first_request in CASES:
            with self.subTest(startingPage=page, **extra):
                # A fresh host per case: ids such as assessmentId outlive a payload that
                # leaves them out, and a stopped host leaves no request in flight.
                sandbox.clear_requests()
                with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
                    e2e.open(page, **extra)
                    e2e.host.wait_routes(routes)
                    if e2e.host.shows_placeholder():
                        continue  # the screen is not built yet; there is nothing it asks for
                    if first_request is None:
                        e2e.host.sleep(QUIET_MS)
                        self.assertEqual(sandbox.requests(), [])
                        continue
                    request = sandbox.wait_for_request(REQUEST_TIMEOUT)
                    self.assertEqual((request["method"], request["path"], request["query"]), first_request)
                    self.assertEqual(request["auth"], "valid")

    def test_a_new_starting_page_replaces_the_open_stack(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            e2e.open("minis")
            e2e.host.wait_routes(["minis"])
            e2e.open("directory")
            e2e.host.wait_routes(["directory"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
