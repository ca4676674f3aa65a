"""End to end in a real window: the clips draw their pictures. Offscreen, Qt Quick has no
video path, so every other end-to-end test sees a clip as an empty box whether or not a
frame ever arrives; here the host draws on an X server of its own through Mesa's software
OpenGL, and the screenshots show what a person would see.

The sandbox's clips (apps/kelo_sandbox/media/make_media.sh) are a white stick figure on a
field of one strong colour, moving on a two-second cycle, with a bar along the bottom that
grows with the time played; the video slider's clip counts its seconds. A placeholder, a
loading shimmer or a box that never got a frame is flat white, grey or beige."""

import argparse
import sys
import tempfile
import time
import unittest

from kelo_automation import AutomationError, EndToEnd, Sandbox, VirtualDisplay
from png_pixels import PngImage, Rect, changed_pixels, chroma, colours

HOST = None
SANDBOX = None
USER = "e2e-video"
display = None
sandbox = None

# Trimmed off each edge of a clip's rectangle: its outermost pixels are blended with the
# page around it.
EDGE = 2
# A picture has at least this many colours covering this share of it each: the field, the
# figure, the bar and the title.
PICTURE_COLOURS = 3
PICTURE_SHARE = 0.005
# The field's colour is no grey: every clip's is a strong colour.
FIELD_CHROMA = 32
# Pixels that must change between two frames of a moving clip: the bar alone grows by far
# more in a second. A frame that stands still changes none.
MOVED_PIXELS = 100
# How far around a button its circle is looked for: less than the gap to its neighbours.
BUTTON_SLACK = 4


def first_exercise():
    """The name of the first prescribed exercise of the sandbox's list for USER."""
    segments = sandbox.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + USER + "&exclude_all_equipment=true")["result"]
    return [e["name"] for s in segments for e in s["prescribed_execises"]][0]


def white_box(image, area):
    """The smallest rectangle around the white pixels of the area, or None."""
    xs, ys = [], []
    for y in range(max(0, area.y), min(image.height, area.y + area.height)):
        row = image.rows[y]
        for x in range(max(0, area.x), min(image.width, area.x + area.width)):
            if min(row[x]) >= 245:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def setUpModule():
    global display, sandbox
    display = VirtualDisplay().start()
    try:
        sandbox = Sandbox(SANDBOX).start()
    except BaseException:
        display.stop()
        raise


def tearDownModule():
    sandbox.stop()
    display.stop()


class VideoFramesTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        self.shots = tempfile.TemporaryDirectory(prefix="kelo-video-frames-")
        self.addCleanup(self.shots.cleanup)
        self.taken = 0

    def in_window(self):
        # Virtual time holds the count-downs (an exercise's end would cover its clip with
        # the next one's preview); the media still play in real time.
        return EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=("--virtual-time",),
                        host_env=display.environment())

    def clip_area(self, host, timeout=15.0):
        """The one clip on the screen, once it shows (an output shows once its clip has
        opened)."""
        deadline = time.monotonic() + timeout
        while True:
            videos = host.videos()
            if len(videos) == 1:
                area = Rect.from_json(videos[0]).inset(EDGE)
                self.assertGreater(area.width, 50, videos)
                self.assertGreater(area.height, 50, videos)
                return area
            if time.monotonic() >= deadline:
                raise AutomationError(f"expected one clip on the screen, found {videos}; shown: {host.texts()}")
            time.sleep(0.05)

    def shot(self, host, area):
        """The clip's area in a screenshot of the window."""
        self.taken += 1
        path = f"{self.shots.name}/{self.taken}.png"
        host.screenshot(path)
        return PngImage.load(path, last_row=area.y + area.height).area(area)

    def picture_problem(self, pixels):
        """Why the area is not a clip's picture, or None when it is one."""
        shares = colours(pixels)
        present = [colour for colour, share in shares if share >= PICTURE_SHARE]
        if len(present) < PICTURE_COLOURS:
            return f"flat: {len(present)} colour(s) {present}"
        field = shares[0][0]
        if chroma(field) < FIELD_CHROMA:
            return f"mostly grey or white {field}, colours {shares[:4]}"
        return None

    def wait_for_picture(self, host, area, timeout=10.0):
        """The area once it shows a clip's picture: the first frame arrives a moment after
        the output shows."""
        deadline = time.monotonic() + timeout
        while True:
            pixels = self.shot(host, area)
            problem = self.picture_problem(pixels)
            if problem is None:
                return pixels
            if time.monotonic() >= deadline:
                self.fail(f"the clip at {area} never showed a picture: {problem}")
            time.sleep(0.1)

    def wait_for_change(self, host, area, before, timeout=10.0):
        """The area once it differs from `before` by a moved picture, or the last shot."""
        deadline = time.monotonic() + timeout
        while True:
            after = self.shot(host, area)
            if changed_pixels(before, after) >= MOVED_PIXELS or time.monotonic() >= deadline:
                return after
            time.sleep(0.1)

    def test_a_playing_exercise_shows_its_clip_moving(self):
        sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        first = first_exercise()
        with self.in_window() as e2e:
            host = e2e.host
            e2e.open("prescriptions")
            host.wait_text(first)
            host.tap_text(first)
            host.wait_routes(["prescriptions", "prescription"])
            area = self.clip_area(host)
            before = self.wait_for_picture(host, area)
            host.sleep(1000)
            after = self.shot(host, area)
            self.assertIsNone(self.picture_problem(after))
            self.assertGreaterEqual(changed_pixels(before, after), MOVED_PIXELS,
                                    f"the clip at {area} stood still for a second of playing")

            # In the background the clip pauses, and it plays on when the app returns.
            host.lifecycle("paused")
            host.sleep(300)
            held = self.shot(host, area)
            host.sleep(1000)
            self.assertLess(changed_pixels(held, self.shot(host, area)), MOVED_PIXELS,
                            "the clip kept playing in the background")
            host.lifecycle("resumed")
            moved = self.wait_for_change(host, area, held)
            self.assertGreaterEqual(changed_pixels(held, moved), MOVED_PIXELS,
                                    "the clip did not play on when the app returned")

    def test_the_controls_over_a_playing_clip_are_drawn_where_they_stand(self):
        # Over a playing clip, which redraws the window every frame, each white button
        # still shows where its control is, at its size.
        sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        with self.in_window() as e2e:
            host = e2e.host
            e2e.open("prescriptions")
            first = first_exercise()
            host.wait_text(first)
            host.tap_text(first)
            host.wait_routes(["prescriptions", "prescription"])
            self.wait_for_picture(host, self.clip_area(host))
            controls = {name: Rect.from_json(host.rect_name(name))
                        for name in ("Back", "Sound", "Info", "Previous", "Pause", "Next")}
            path = f"{self.shots.name}/controls.png"
            host.screenshot(path)
            image = PngImage.load(path)
            for name, rect in controls.items():
                with self.subTest(control=name):
                    drawn = white_box(image, rect.inset(-BUTTON_SLACK))
                    self.assertIsNotNone(drawn, f"no white circle near {name} at {rect}")
                    # The circle's outermost pixels are blended with what lies around it.
                    for edge in ("x", "y", "width", "height"):
                        self.assertLessEqual(abs(getattr(drawn, edge) - getattr(rect, edge)), 2,
                                             f"{name} stands at {rect}, its circle is drawn at {drawn}")

    def test_the_video_slider_shows_the_first_frame_and_the_frame_of_the_dragged_second(self):
        with self.in_window() as e2e:
            host = e2e.host
            e2e.open("assessment", assessmentId=1)
            host.wait_text("TOE TOUCH")
            # The information sheet that opens by itself, with a clip of its own, waits for
            # the module's clock, which stands still here.
            area = self.clip_area(host)
            self.assertEqual(host.routes(), ["assessment"])
            # Nothing has moved the slider: the clip stands at its start, and stays there.
            first = self.wait_for_picture(host, area)
            host.sleep(500)
            self.assertLess(changed_pixels(first, self.shot(host, area)), MOVED_PIXELS,
                            "the slider's clip moved by itself")
            host.drag_slider(0, 5)
            dragged = self.wait_for_change(host, area, first)
            self.assertIsNone(self.picture_problem(dragged))
            self.assertGreaterEqual(changed_pixels(first, dragged), MOVED_PIXELS,
                                    "the slider moved to second 5 and the picture stayed")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
