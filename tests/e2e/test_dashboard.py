"""End to end: the movement health dashboard and the directory against the sandbox: the
host's choice of tiles in the dashboard's own order, each tile opening its area, the
close control leaving the module, and the directory as the first screen for a starting
page the module does not know."""

import argparse
import json
import sys
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-dashboard"
TITLE = "Movement\nHealth Dashboard"
FRESH_REPORT = {"assessmentsStarted": 0, "assessmentsSubmitted": 0, "exercisesViewed": 0,
                "workoutsStarted": 0, "workoutsCompleted": 0}
# (tile title, route it opens), in the dashboard's order.
TILES = [
    ("Assessments", "assessments"),
    ("Prescriptions", "prescriptions"),
    ("Session Builder", "session-builder"),
    ("Your Sessions", "minis"),
    ("kelo Health Score", "health-score"),
]


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


class DashboardTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def open_dashboard(self, e2e, items):
        e2e.open("movement-health-dashboard", dashboard_items=items)
        e2e.host.wait_routes(["movement-health-dashboard"])
        e2e.host.wait_text(TITLE)

    def shown_tiles(self, host):
        titles = [title for title, _ in TILES]
        return [text for text in host.texts() if text in titles]

    def test_the_chosen_tiles_keep_the_dashboard_order(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            self.open_dashboard(e2e, ["health-score", "relief", "assessments", "health-score", "workouts"])
            e2e.host.wait_text("kelo Health Score")
            self.assertEqual(self.shown_tiles(e2e.host), ["Assessments", "kelo Health Score"])

            e2e.open("movement-health-dashboard", dashboard_items=[])
            deadline = time.monotonic() + 5
            while e2e.host.texts() != [TITLE] and time.monotonic() < deadline:
                e2e.host.sleep(50)
            self.assertEqual(e2e.host.texts(), [TITLE], "without items only the title row shows")

    def test_each_tile_opens_its_area_over_the_dashboard(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.open_dashboard(e2e, list(reversed([route for _, route in TILES])))
            host.wait_text("kelo Health Score")
            self.assertEqual(self.shown_tiles(host), [title for title, _ in TILES])
            for title, route in TILES:
                with self.subTest(tile=title):
                    host.tap_text(title)
                    host.wait_routes(["movement-health-dashboard", route])
                    host.back()
                    host.wait_routes(["movement-health-dashboard"])
                    host.wait_text(title)

    def test_close_on_the_first_screen_sends_the_report_and_leaves(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            self.open_dashboard(e2e, ["assessments"])
            host.tap_name("Close")
            sent = host.wait_event("receiveResult")
            host.wait_event("closed")
            self.assertEqual(json.loads(sent[len("receiveResult "):]), FRESH_REPORT)
            names = [text for _, text in host.events]
            self.assertLess(names.index(sent), names.index("closed"))


class DirectoryTest(unittest.TestCase):
    def test_an_unknown_starting_page_opens_the_directory_and_its_two_cards(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            host = e2e.host
            e2e.open("no-such-page")
            host.wait_routes(["directory"])
            host.wait_text("Test your moves")
            self.assertEqual(host.texts(),
                             ["Test your moves", "Assessments", "Improve your moves", "Prescriptions",
                              "Powered by"])
            self.assertEqual(host.command_line("tap-name Back"), "not-found",
                             "no back arrow when nothing lies below")

            for card, route in (("Assessments", "assessments"), ("Prescriptions", "prescriptions")):
                with self.subTest(card=card):
                    host.tap_name(card)
                    host.wait_routes(["directory", route])
                    host.back()
                    host.wait_routes(["directory"])

            # The platform back action on the directory alone leaves the module.
            host.back()
            host.wait_event("receiveResult")
            host.wait_event("closed")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
