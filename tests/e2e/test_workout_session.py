"""End to end: playing a workout against the sandbox on the reference host's virtual time:
a one-block workout from the sessions page through its phase, pauses and every exercise
to the completion screen and back, phases only where the block changes, leaving in the
middle, and the sound settings rebuilding the spoken playlist."""

import argparse
import json
import os
import sys
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-session"
VIRTUAL = ("--offscreen", "--virtual-time")
SHOTS = "/tmp/shots/workout_session"


def setUpModule():
    global sandbox
    os.makedirs(SHOTS, exist_ok=True)
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def event_names(running):
    return [json.loads(r["body"])["name"] for r in running.requests() if r["path"] == "/api/v1/events"]


def wait_event_names(running, expected, timeout_s=5.0):
    """Usage events are sent in the background: polls until the sandbox has `expected`."""
    deadline = time.monotonic() + timeout_s
    while event_names(running) != expected and time.monotonic() < deadline:
        time.sleep(0.05)
    return event_names(running)


def recordings(running):
    return [r["path"] for r in running.requests(api_only=False) if r["path"].endswith(".mp3")]


def exercises_of(running, name):
    """The workout's exercise names in the order the session plays them."""
    listed = running.service("GET", f"/api/v1/workout_templates/list?user_id={USER}")["result"]
    mini = next(t for t in listed if t["name"] == name)
    workout = running.service("GET", f"/api/v1/workout_templates/{mini['id']}/generate_workout?user_id={USER}")
    played = []
    for block in workout["result"]["workout_template_body"]["workout_blocks"]:
        for _ in range(block["number_of_repetitions"]):
            played += [(block["block_name"], e["exercise_data"]["name"], e["duration"])
                       for e in block["exercises"]]
    return mini, played


def open_session(e2e, name):
    """From the sessions page through the overview's two seconds to the session's first
    phase screen."""
    host = e2e.host
    e2e.open("minis")
    host.wait_text(name)
    host.tap_text(name)
    host.wait_text("Tailoring to you...")
    host.advance(2000)
    host.wait_routes(["minis", "buildr-session-overview"])
    host.wait_text("Get Started")
    host.tap_text("Get Started")
    host.wait_routes(["minis", "buildr-session-overview", "workout-session-screen"])
    host.wait_text("STARTING IN")
    # Until the page has slid in, its right-hand controls lie outside the window.
    host.sleep(300)


class WorkoutSessionTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        sandbox.clear_requests()

    def test_a_one_block_workout_plays_to_completion_and_counts_once(self):
        mini, played = exercises_of(sandbox, "Two-Minute Desk Reset")
        self.assertEqual(len({block for block, _, _ in played}), 1)
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            sandbox.clear_requests()
            open_session(e2e, "Two-Minute Desk Reset")
            host.wait_text("Phase 1 / 1")
            host.wait_text(played[0][0])
            host.wait_text("0:05")
            host.screenshot(f"{SHOTS}/phase.png")

            # Five seconds shown, the next screen a second after 0.
            host.advance(5001)
            host.wait_text("0:00")
            self.assertIn("STARTING IN", host.texts())
            host.advance(999)
            host.wait_text("GET READY")
            host.wait_text(played[0][1])
            host.screenshot(f"{SHOTS}/coming_up.png")
            host.advance(6000)

            for number, (block, name, seconds) in enumerate(played, start=1):
                last = number == len(played)
                host.wait_text("Last move" if last else f"Move {number} of {len(played)}")
                host.wait_text(block.upper())
                host.wait_text(name)
                host.advance_until_text(f"0:{seconds - 1:02d}")
                if number == 1:
                    host.screenshot(f"{SHOTS}/exercise.png")
                if number % 2:
                    # The whole count-down, on module time.
                    host.advance(seconds * 1000)
                else:
                    host.tap_name("Next")
                if not last:
                    host.wait_text("TAKE A REST")
                    host.wait_text(played[number][1])
                    host.tap_name("Next")

            host.wait_text("Complete")
            host.wait_text(f"{mini['duration']} min")
            host.wait_text(str(len(played)))
            host.screenshot(f"{SHOTS}/complete.png")
            self.assertEqual(wait_event_names(sandbox, ["workout_started", "workout_completed"]),
                             ["workout_started", "workout_completed"])

            host.tap_name("Close")
            host.wait_routes(["minis"])
            host.tap_name("Back")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual((report["workoutsStarted"], report["workoutsCompleted"]), (1, 1))
            host.wait_event("closed")
            self.assertEqual(event_names(sandbox), ["workout_started", "workout_completed"])

    def test_phases_show_only_where_the_block_changes(self):
        _, played = exercises_of(sandbox, "Core Crusher")
        sandbox.clear_requests()
        blocks = []
        for block, _, _ in played:
            if not blocks or blocks[-1] != block:
                blocks.append(block)
        self.assertEqual(len(blocks), 3)
        self.assertGreater(len(played), len(blocks) + 1, "the middle block repeats")
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            open_session(e2e, "Core Crusher")
            host.wait_text("Phase 1 / 3")
            host.tap_name("Next")
            for number, (block, name, _) in enumerate(played, start=1):
                host.wait_text("GET READY" if number == 1 else "TAKE A REST")
                host.wait_text(name)
                host.tap_name("Next")
                host.wait_text("Last move" if number == len(played) else f"Move {number} of {len(played)}")
                host.tap_name("Next")
                if number == len(played):
                    break
                following = played[number][0]
                if following != block:
                    host.wait_text(f"Phase {blocks.index(following) + 1} / 3")
                    host.wait_text(following)
                    if following == blocks[1]:
                        host.screenshot(f"{SHOTS}/phase_2.png")
                    host.tap_name("Next")
                else:
                    host.wait_text("TAKE A REST")
                    self.assertFalse(any(t.startswith("Phase ") for t in host.texts()), host.texts())
            host.wait_text("Complete")
            self.assertEqual(wait_event_names(sandbox, ["workout_started", "workout_completed"]),
                             ["workout_started", "workout_completed"])

    def test_closing_the_completion_leaves_the_module_when_the_workout_was_the_starting_page(self):
        mini, played = exercises_of(sandbox, "Two-Minute Desk Reset")
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("workout", workoutId=mini["id"])
            host.wait_text("Tailoring to you...")
            host.advance(2000)
            host.wait_routes(["buildr-session-overview"])
            host.wait_text("Get Started")
            host.tap_text("Get Started")
            host.wait_text("STARTING IN")
            host.sleep(300)
            host.tap_name("Next")
            for number, (_, name, _) in enumerate(played, start=1):
                host.wait_text(name)
                host.wait_text("GET READY" if number == 1 else "TAKE A REST")
                host.tap_name("Next")
                host.wait_text("Last move" if number == len(played) else f"Move {number} of {len(played)}")
                host.tap_name("Next")
            host.wait_text("Complete")
            host.tap_name("Close")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual((report["workoutsStarted"], report["workoutsCompleted"]), (1, 1))
            host.wait_event("closed")

    def test_leave_anyway_returns_to_the_overview_without_completing(self):
        _, played = exercises_of(sandbox, "Two-Minute Desk Reset")
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            sandbox.clear_requests()
            open_session(e2e, "Two-Minute Desk Reset")
            host.tap_name("Next")
            host.wait_text("GET READY")
            host.tap_name("Next")
            host.advance_until_text("0:19")
            host.tap_name("Back")
            host.wait_text("Leave without finishing?")
            host.screenshot(f"{SHOTS}/leave.png")
            host.tap_text("Leave Anyway")
            host.wait_routes(["minis", "buildr-session-overview"])
            host.wait_text("Get Started")
            self.assertEqual(event_names(sandbox), ["workout_started"])

    def test_the_recordings_are_fetched_once_and_a_rebuilt_playlist_plays_them_from_the_cache(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            open_session(e2e, "Two-Minute Desk Reset")
            host.tap_name("Next")
            host.wait_text("GET READY")
            host.tap_name("Next")
            host.advance_until_text("0:19")
            spoken = recordings(sandbox)
            self.assertEqual(sorted(p.rsplit("_", 1)[-1] for p in spoken), ["name.mp3", "tips.mp3"], spoken)

            sandbox.clear_requests()
            host.tap_name("Sound")
            host.wait_text("Audio Settings")
            host.screenshot(f"{SHOTS}/sound_settings.png")
            host.tap_text("Form Tips")
            host.tap_text("Confirm")
            host.wait_routes(["minis", "buildr-session-overview", "workout-session-screen"])
            host.advance_until_text("0:18")
            host.sleep(500)
            self.assertEqual(recordings(sandbox), [])


class MediaFailureTest(unittest.TestCase):
    def test_a_clip_that_cannot_be_fetched_leaves_the_exercise_waiting_and_back_still_leaves(self):
        """The session loads nothing of its own from the service but its clips and
        recordings: with the media failing, the exercise never starts (nothing counts,
        nothing sounds, no error), and leaving still works and counts nothing."""
        with Sandbox(SANDBOX, args=("--fail", "/media/*.mp4=500")) as failing, \
                EndToEnd(HOST, sandbox=failing, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            open_session(e2e, "Two-Minute Desk Reset")
            host.tap_name("Next")
            host.wait_text("GET READY")
            host.tap_name("Next")
            host.wait_text("Move 1 of 4")
            for _ in range(5):
                host.advance(1000)
                host.sleep(100)
            self.assertIn("0:20", host.texts())
            self.assertNotIn("Something went wrong.", host.texts())
            host.tap_name("Back")
            host.tap_text("Leave Anyway")
            host.wait_routes(["minis", "buildr-session-overview"])
            host.tap_name("Back")
            host.wait_routes(["minis"])
            host.tap_name("Back")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual((report["workoutsStarted"], report["workoutsCompleted"]), (1, 0))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
