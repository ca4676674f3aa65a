"""End to end: a quick double tap on a tile of any list opens its page once, and the page
it opens answers a tap at once. A workout tile tapped twice used to push two loading
pages, and Back from the overview then left the user on an empty page."""

import argparse
import sys
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-double-taps"
CATEGORIES = [{"name": "Desk Breaks", "tags": ["desk"]}, {"name": "Core Work", "tags": ["core"]}]


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def first_prescribed_exercise():
    """Answers one assessment for the user, which prescribes exercises; the first one's name."""
    sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
    segments = sandbox.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + USER + "&exclude_all_equipment=true")["result"]
    return next(e["name"] for s in segments for e in s["prescribed_execises"])


class DoubleTapTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def test_a_double_tap_on_a_tile_opens_one_page(self):
        exercise = first_prescribed_exercise()
        # (what, starting page, its extra configuration, the tile's text or, for a tile
        # without one, its accessible name, route of the list, route opened)
        rows = [
            ("assessment tile", "assessments", {}, "Lower Back Comfort", "assessments", "assessment"),
            ("series tile", "assessments", {}, "Lower Body Check", "assessments", "assessment-series"),
            ("prescription tile", "prescriptions", {}, exercise, "prescriptions", "prescription"),
            ("dashboard tile", "movement-health-dashboard", {"dashboard_items": ["assessments", "minis"]},
             "Your Sessions", "movement-health-dashboard", "minis"),
            ("directory card", "no-such-page", {}, {"name": "Prescriptions"}, "directory", "prescriptions"),
            ("mini in the grid", "minis", {}, "Morning Mobility Flow", "minis", "buildr-session-loading"),
            ("recommended item", "minis", {"workout_categories": CATEGORIES}, "Back Care Basics", "minis",
             "buildr-session-loading"),
            ("mini in a category row", "minis", {"workout_categories": CATEGORIES}, "Core Crusher", "minis",
             "buildr-session-loading"),
        ]
        for what, page, extra, tile, listed, opened in rows:
            with self.subTest(what), EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                                              host_args=("--offscreen", "--virtual-time")) as e2e:
                host = e2e.host
                e2e.open(page, **extra)
                host.wait_routes([listed])
                if isinstance(tile, dict):
                    host.double_tap_name(tile["name"])
                else:
                    host.wait_text(tile)
                    host.double_tap_text(tile)
                self.assertEqual(host.routes(), [listed, opened])
                if opened == "buildr-session-loading":
                    # The loading page gives way to the overview after its two seconds.
                    host.advance(2000)
                    host.wait_routes([listed, "buildr-session-overview"])
                # The page below stays drawn while the new one slides in, and takes no taps:
                # its own Back must not be the one found.
                host.sleep(300)
                host.tap_name("Back")
                host.wait_routes([listed])

if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0], *rest])
