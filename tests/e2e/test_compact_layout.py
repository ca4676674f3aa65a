"""End to end: the layouts that depend on the screen's height, measured on the reference
host at a short phone's 360 x 640 (the compact layout) and at the default 390 x 844."""

import argparse
import sys
import tempfile
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-compact"
# (size, compact)
SIZES = [("360x640", True), ("390x844", False)]
# Every clip of the sandbox is 360 x 640.
CLIP_SHAPE = 360 / 640
# Heights as drawn: the playback bar, the slider, an answer button.
CONTROLS_HEIGHT = 135
SLIDER_HEIGHT = 48
CHOICE_HEIGHT = 80
# The overview's exercise cards, around their info buttons.
EXERCISE_CARD_HEIGHT = 88


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def window(size):
    width, height = size.split("x")
    return int(width), int(height)


def bottom(rect):
    return rect["y"] + rect["height"]


def middle(rect):
    return rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2


def settled(read, timeout_s=5.0):
    """What `read()` gives once two readings a moment apart agree: lists rebound and pages
    slide in over a fraction of a second."""
    deadline = time.monotonic() + timeout_s
    last = read()
    while True:
        time.sleep(0.1)
        now = read()
        if now == last or time.monotonic() >= deadline:
            return now
        last = now


def started(size, **kwargs):
    return EndToEnd(HOST, sandbox=sandbox, user_id=USER,
                    host_args=("--offscreen", "--virtual-time", "--size", size), **kwargs)


def open_workout_exercise(e2e, workout_id):
    """The workout from the host's starting page through its overview, phase and pause to
    its first exercise."""
    host = e2e.host
    e2e.open("workout", workoutId=workout_id)
    host.wait_text("Tailoring to you...")
    host.advance(2000)
    host.wait_text("Get Started")
    host.tap_text("Get Started")
    host.wait_text("STARTING IN")
    host.sleep(300)
    host.tap_name("Next")
    host.wait_text("GET READY")
    host.sleep(300)
    host.tap_name("Next")
    host.wait_text("Move 1 of 4")


class CompactLayoutTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def test_the_exercise_clip_shows_whole_above_the_playback_controls(self):
        sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        segments = sandbox.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                                   + USER + "&exclude_all_equipment=true")["result"]
        first = next(e["name"] for s in segments for e in s["prescribed_execises"])
        for size, compact in SIZES:
            with self.subTest(size=size), started(size) as e2e:
                host = e2e.host
                e2e.open("prescriptions")
                host.wait_text(first)
                host.tap_text(first)
                host.wait_text("PRESCRIPTION")
                host.advance_until_text("0:29")
                [clip] = settled(host.videos)
                # Less than the clip's own shape would be a clip cut off at the bottom.
                self.assertAlmostEqual(clip["width"] / clip["height"], CLIP_SHAPE, delta=0.02, msg=clip)
                controls_top = middle(host.rect_name("Pause"))[1] - CONTROLS_HEIGHT / 2
                self.assertLessEqual(bottom(clip), controls_top)
                if not compact:
                    self.assertEqual(clip["height"], window(size)[0], "as wide a square as the screen")

    def test_the_inputs_beside_a_clip_lie_clear_of_the_docked_button(self):
        # (assessment, its question, [(control, its height)], picking a value, the action)
        cases = [
            (1, "How far can you reach?", [("Slider", SLIDER_HEIGHT)],
             lambda host: host.drag_slider(0, 2), "Confirm"),
            (2, "How far can you turn your head? Left Side",
             [("Less than 45°", CHOICE_HEIGHT), ("About 60°", CHOICE_HEIGHT), ("80° or more", CHOICE_HEIGHT)],
             lambda host: host.tap_name("Less than 45°"), "Confirm Side"),
        ]
        for size, _ in SIZES:
            for assessment, question, controls, pick, action in cases:
                with self.subTest(size=size, assessment=assessment), started(size) as e2e:
                    host = e2e.host
                    e2e.open("assessment", assessmentId=assessment)
                    host.wait_name(question)
                    host.wait_name(controls[0][0], timeout_ms=10_000)
                    shown = settled(lambda: [host.rect_name(name) for name, _ in controls])
                    for (name, height), rect in zip(controls, shown):
                        self.assertEqual(rect["height"], height, f"{name} shows whole at first: {rect}")

                    pick(host)
                    host.wait_text(action)
                    button = host.rect_name(action)
                    for (name, _), rect in zip(controls, shown):
                        self.assertLessEqual(bottom(rect), button["y"], f"{name} {rect} under {action} {button}")
                    self.assertEqual([host.rect_name(name) for name, _ in controls], shown)

    def test_the_last_exercise_of_the_overview_scrolls_clear_of_get_started(self):
        workout = sandbox.service("GET", f"/api/v1/workout_templates/4/generate_workout?user_id={USER}")
        last = workout["result"]["workout_template_body"]["workout_blocks"][-1]["exercises"][-1]
        name = last["exercise_data"]["name"]
        for size, _ in SIZES:
            with self.subTest(size=size), started(size) as e2e:
                host = e2e.host
                e2e.open("workout", workoutId=4)
                host.wait_text("Tailoring to you...")
                host.advance(2000)
                host.wait_text("Get Started")
                host.swipe_to_text(name)
                # On to the end of the list, wherever that is.
                width, height = window(size)
                host.swipe(width / 2, height * 2 / 3, width / 2, height / 6)
                card_bottom = middle(settled(lambda: host.rect_name("Info " + name)))[1] + EXERCISE_CARD_HEIGHT / 2
                self.assertLessEqual(card_bottom, host.rect_name("Get Started")["y"])

    def test_the_workout_exercise_clip_box_is_a_square_of_200_on_a_short_screen(self):
        """The box itself shows where the clip cannot play: the stand-in for it fills the
        box's width less 24 on each side, as high as it is wide while the box allows."""
        with Sandbox(SANDBOX, args=("--fail", "/media/*.mp4=500")) as failing:
            for size, compact in SIZES:
                side = 200 if compact else window(size)[0]
                with self.subTest(size=size), \
                        EndToEnd(HOST, sandbox=failing, user_id=USER,
                                 host_args=("--offscreen", "--virtual-time", "--size", size)) as e2e:
                    open_workout_exercise(e2e, 1)
                    host = e2e.host
                    host.wait_text("No video found for this exercise")
                    empty = settled(lambda: host.rect_name("No video found for this exercise"))
                    self.assertEqual((empty["width"] + 48, empty["height"] + 48), (side, side), empty)
                    self.assertAlmostEqual(middle(empty)[0], window(size)[0] / 2, delta=1)

    def test_a_workout_run_lays_out_without_binding_loops(self):
        for size, compact in SIZES:
            with self.subTest(size=size), tempfile.TemporaryFile("w+") as stderr:
                with started(size, host_stderr=stderr) as e2e:
                    open_workout_exercise(e2e, 1)
                    host = e2e.host
                    [clip] = settled(host.videos)
                    self.assertEqual(clip["height"], 200 if compact else window(size)[0])
                    host.tap_name("Next")
                    host.wait_text("TAKE A REST")
                stderr.seek(0)
                self.assertEqual([line for line in stderr if "Binding loop" in line], [])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
