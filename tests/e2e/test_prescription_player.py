"""End to end: playing prescribed exercises on the reference host's virtual time against
the sandbox: the exercise and its recordings fetched, the count-down run to the
next-exercise preview and on to the next exercise, skipping forward past the last one,
leaving, and a failing service."""

import argparse
import json
import sys
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-player"


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def prescribe(running, user):
    """Answers one assessment for the user (shoulders and upper back: yellow), which
    prescribes two exercises on each segment; returns them flattened, as (id, name) in
    list order."""
    running.service("POST", "/api/v1/assessment_values", [{"user_id": user, "assessment_values": {"10": "2"}}])
    segments = running.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + user + "&exclude_all_equipment=true")["result"]
    return [(e["id"], e["name"]) for s in segments for e in s["prescribed_execises"]]


class PrescriptionPlayerTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        sandbox.clear_requests()
        self.exercises = prescribe(sandbox, USER)
        self.assertEqual(len(self.exercises), 4)
        sandbox.clear_requests()

    def open_exercise(self, e2e, position):
        host = e2e.host
        e2e.open("prescriptions")
        host.wait_text(self.exercises[position][1])
        host.tap_text(self.exercises[position][1])
        host.wait_routes(["prescriptions", "prescription"])
        host.wait_text("PRESCRIPTION")

    def test_the_count_down_previews_and_opens_the_next_exercise(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                      host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            self.open_exercise(e2e, 0)
            first_id, first_name = self.exercises[0]
            exercise_paths = [r["path"] for r in sandbox.requests()
                              if r["path"].startswith("/api/v1/partner_exercises/")]
            self.assertEqual(exercise_paths, [f"/api/v1/partner_exercises/{first_id}"])

            host.advance_until_text("0:29")
            # Name and form tip from the service's recordings, each fetched once into the
            # file cache as the exercise opens, side by side, so in either order.
            deadline = time.monotonic() + 5
            while True:
                recordings = [r["path"] for r in sandbox.requests(api_only=False) if r["path"].endswith(".mp3")]
                if len(recordings) >= 2 or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
            self.assertEqual(sorted(p.rsplit("_", 1)[-1] for p in recordings), ["name.mp3", "tips.mp3"], recordings)

            host.advance(15_000)
            host.wait_text("0:14")
            host.advance(14_000)
            host.wait_text("GET READY")
            host.wait_text(self.exercises[1][1])
            self.assertEqual(host.routes(), ["prescriptions", "prescription", "PrescriptionPreviewDialog"])

            host.advance(5_000)
            host.wait_routes(["prescriptions", "prescription"])
            host.wait_text("PRESCRIPTION")
            host.wait_text(self.exercises[1][1])
            # The page knows its index: forward previews the exercise after it.
            host.tap_name("Next")
            host.wait_text("GET READY")
            host.wait_text(self.exercises[2][1])

    def test_the_next_exercise_replaces_the_page_under_the_sound_dialog(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                      host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            self.open_exercise(e2e, 0)
            host.advance_until_text("0:29")
            # Paused, then the cue list runs the count-down on under the sound dialog.
            host.tap_name("Pause")
            host.tap_name("Info")
            host.tap_name("Sound")
            host.wait_routes(["prescriptions", "prescription", "KeloDialog"])
            host.advance(30_000)
            host.wait_text("GET READY")
            self.assertEqual(host.routes(),
                             ["prescriptions", "prescription", "KeloDialog", "PrescriptionPreviewDialog"])

            host.advance(5_000)
            host.wait_routes(["prescriptions", "prescription"])
            host.wait_text(self.exercises[1][1])
            # A tap on a page still sliding in can miss its moving button.
            host.sleep(300)
            host.tap_name("Back")
            host.wait_routes(["prescriptions"])

    def test_forward_on_the_last_exercise_previews_the_first_and_its_back_stays(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                      host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            self.open_exercise(e2e, 3)
            host.advance_until_text("0:29")
            host.tap_name("Next")
            host.wait_text("GET READY")
            host.wait_text(self.exercises[0][1])
            host.tap_name("Back")
            host.wait_routes(["prescriptions", "prescription"])
            host.advance(10_000)
            self.assertEqual(host.routes(), ["prescriptions", "prescription"])
            self.assertIn(self.exercises[3][1], host.texts())

    def test_back_leaves_the_exercise_and_the_list_leaves_the_module(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                      host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            self.open_exercise(e2e, 1)
            host.tap_name("Back")
            host.wait_routes(["prescriptions"])
            # The list was the starting page: its back control leaves the module.
            host.tap_name("Back")
            report = json.loads(host.wait_event("receiveResult")[len("receiveResult "):])
            self.assertEqual(report["assessmentsSubmitted"], 0)
            host.wait_event("closed")

    def test_without_virtual_time_advance_is_refused(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER) as e2e:
            reply = e2e.host.command_line("advance 1000")
            self.assertTrue(reply.startswith("error "), reply)


class ServiceFailureTest(unittest.TestCase):
    def test_a_failing_exercise_shows_the_error_screen_and_go_back_leaves_it(self):
        with Sandbox(SANDBOX, args=("--fail", "/api/v1/partner_exercises=500")) as failing, \
                EndToEnd(HOST, sandbox=failing, user_id=USER,
                         host_args=("--offscreen", "--virtual-time")) as e2e:
            host = e2e.host
            exercises = prescribe(failing, USER)
            e2e.open("prescriptions")
            host.wait_text(exercises[0][1])
            host.tap_text(exercises[0][1])
            host.wait_text("Something went wrong.")
            host.tap_text("GO BACK")
            host.wait_routes(["prescriptions"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
