"""End to end: choosing a workout against the sandbox on the reference host's virtual
time: the minis with and without the host's categories, a mini generated after the
loading page's two seconds and shown in the overview, the session builder answered in
order, "Get Started" counted, a failing generation, and the starting page "workout"."""

import argparse
import json
import os
import shutil
import sys
import tempfile
import unittest
import urllib.parse

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
# Each screen is also drawn to a picture: drawing it must work. Kept only when asked for.
SHOTS = os.environ.get("KELO_WORKOUT_SHOTS")
shots = None
USER = "e2e-workouts"
VIRTUAL = ("--offscreen", "--virtual-time")
LIST = "/api/v1/workout_templates/list"
ATTRIBUTES = "/api/v1/workout_templates/attributes"
EQUIPMENT = "/api/v1/exercises/equipment"
FROM_ATTRIBUTES = "/api/v1/workout_templates/generate_workout_from_attributes"
# The category nothing matches comes first: shown, it would take the first place below
# the recommended minis.
CATEGORIES = [{"name": "Nobody's", "tags": ["nothing-has-this"]}, {"name": "Desk Breaks", "tags": ["desk"]},
              {"name": "Core Work", "tags": ["core"]}]


def setUpModule():
    global sandbox, shots
    shots = SHOTS or tempfile.mkdtemp(prefix="kelo-workout-selection-")
    os.makedirs(shots, exist_ok=True)
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()
    if not SHOTS:
        shutil.rmtree(shots, ignore_errors=True)


def shot(name):
    return os.path.join(shots, name + ".png")


def api_requests(running):
    return [(r["method"], r["path"], r["query"]) for r in running.requests()]


def paths(running):
    return [r["path"] for r in running.requests()]


def template(running, name):
    listed = running.service("GET", f"{LIST}?user_id={USER}")["result"]
    return next(t for t in listed if t["name"] == name)


def choose(host, tile, *answers):
    """Opens a tile and taps answers once its content has slid out."""
    host.tap_text(tile)
    for answer in answers:
        host.wait_text(answer)
        host.sleep(250)
        host.tap_text(answer)


def answer_builder(host):
    """Answers the four questions in order: 20 min, two pieces of equipment, Core, Strength."""
    host.wait_text("Session Builder")
    # Answered in order: the equipment tile stays shut until a length is chosen.
    assert host.command_line("tap-text Equipment") == "not-found"
    choose(host, "Time", "20 min")
    choose(host, "Equipment", "Resistance Band", "Dumbbells")
    choose(host, "Body Area", "Core")
    choose(host, "Focus", "Strength")


class MinisTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_requests()
        sandbox.clear_state()

    def test_host_categories_group_the_minis(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("minis", workout_categories=CATEGORIES)
            host.wait_text("Recommended for you")
            self.assertEqual(api_requests(sandbox), [("GET", LIST, {"user_id": USER, "tags": "recommended"}),
                                                     ("GET", LIST, {"user_id": USER})])
            host.wait_text("Desk Breaks")
            shown = host.texts()
            self.assertIn("Your Sessions", shown)
            self.assertNotIn("Nobody's", shown)
            self.assertIn("Two-Minute Desk Reset", shown)
            self.assertIn("Core Crusher", shown)
            host.screenshot(shot("minis_categories"))

    def test_without_categories_every_mini_is_in_the_grid(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("minis")
            host.wait_text("Your Sessions")
            host.wait_text("Two-Minute Desk Reset")
            shown = host.texts()
            self.assertIn("Morning Mobility Flow", shown)
            self.assertNotIn("Recommended for you", shown)
            host.screenshot(shot("minis_grid"))

    def test_a_mini_loads_for_two_seconds_then_shows_its_overview_and_get_started_counts(self):
        mini = template(sandbox, "Core Crusher")
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("minis", workout_categories=CATEGORIES)
            host.wait_text("Core Crusher")
            sandbox.clear_requests()
            host.tap_text("Core Crusher")
            host.wait_text("Tailoring to you...")
            host.screenshot(shot("loading"))
            host.advance(1999)
            host.sleep(300)
            self.assertEqual(host.routes(), ["minis", "buildr-session-loading"])
            self.assertEqual(paths(sandbox), [], "nothing is generated before two seconds of module time")

            host.advance(1)
            host.wait_routes(["minis", "buildr-session-overview"])
            generate = f"/api/v1/workout_templates/{mini['id']}/generate_workout"
            self.assertEqual(api_requests(sandbox), [("GET", generate, {"user_id": USER})])
            host.wait_text(f"{mini['num_exercises']} exercises")
            host.wait_text("Core Crusher")
            host.screenshot(shot("overview"))

            for presses in (1, 2):
                host.tap_text("Get Started")
                host.wait_routes(["minis", "buildr-session-overview", "workout-session-screen"])
                host.back()
                host.wait_routes(["minis", "buildr-session-overview"])
            events = [json.loads(r["body"]) for r in sandbox.requests() if r["path"] == "/api/v1/events"]
            self.assertEqual([e["name"] for e in events], ["workout_started"] * 2)
            host.tap_name("Back")
            host.wait_routes(["minis"])
            host.tap_name("Back")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual(report["workoutsStarted"], 2)


class BuilderTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_requests()

    def test_the_answers_in_order_make_the_generate_request(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("session-builder")
            answer_builder(host)
            self.assertEqual(paths(sandbox), [ATTRIBUTES, EQUIPMENT])
            host.screenshot(shot("builder_answered"))
            host.tap_text("BUILD SESSION")
            host.wait_routes(["session-builder", "buildr-session-loading"])
            host.advance(2000)
            host.wait_routes(["session-builder", "buildr-session-overview"])
            generated = [r for r in sandbox.requests() if r["path"] == FROM_ATTRIBUTES]
            self.assertEqual(len(generated), 1)
            query = generated[0]["target"].split("?", 1)[1]
            self.assertEqual(urllib.parse.parse_qsl(query),
                             [("duration", "20"), ("area_of_body", "Core"), ("modality", "Strength"),
                              ("user_id", USER), ("available_equipment[1]", "1"),
                              ("available_equipment[3]", "3")])
            host.wait_text("Strength")

    def test_a_failed_generation_goes_back_to_a_fresh_builder(self):
        with Sandbox(SANDBOX, args=("--fail", FROM_ATTRIBUTES + "=500")) as failing, \
                EndToEnd(HOST, sandbox=failing, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("session-builder")
            answer_builder(host)
            host.tap_text("BUILD SESSION")
            host.wait_text("Tailoring to you...")
            host.advance(2000)
            host.wait_text("Workout not found with attributes selected")
            host.screenshot(shot("loading_failed"))
            host.tap_text("GO BACK")
            host.wait_routes(["session-builder"])
            host.wait_text("Session Builder")
            self.assertEqual(paths(failing).count(ATTRIBUTES), 2, "the questions were fetched again")
            self.assertNotIn("20 min", host.texts())
            self.assertEqual(host.command_line("tap-text BUILD SESSION"), "not-found")
            self.assertEqual(host.command_line("tap-text Equipment"), "not-found")


class StartingPageWorkoutTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_requests()

    def test_a_known_workout_id_opens_its_overview(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("workout", workoutId=1)
            host.wait_text("Tailoring to you...")
            host.advance(2000)
            host.wait_routes(["buildr-session-overview"])
            host.wait_text("Two-minute Desk Reset")  # title case: each blank-separated word
            self.assertEqual(paths(sandbox), ["/api/v1/workout_templates/1/generate_workout"])

    def test_an_unknown_workout_id_fails_and_go_back_leaves_the_module(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("workout", workoutId=999)
            host.wait_text("Tailoring to you...")
            host.advance(2000)
            host.wait_text("Workout not found with attributes selected")
            host.tap_text("GO BACK")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual(report["workoutsStarted"], 0)
            host.wait_event("closed")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
