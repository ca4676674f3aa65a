"""End to end: every optional colour of the host theme, on the screens that draw it. The
same walk through the screens is made twice, once with a theme that sets each optional
colour to a value nothing else draws and once with no theme. In the first pictures each
colour must cover some area; in the second, that same area must show the screen's own
fallback. So a colour that never shows fails, and so does a fallback that is wrong."""

import argparse
import os
import sys
import tempfile
import time
import unittest

from kelo_automation import EndToEnd, Sandbox
from png_pixels import PngImage
from test_workout_selection import answer_builder

HOST = None
SANDBOX = None
USER = "e2e-theme"
WHITE = "#FFFFFF"

# Host key, the colour the host sets (chosen so that nothing else on the screens is drawn
# in it), and the screen's fallback when it is unset. Shades that only smoothing produces
# are left out by matching exactly; a colour that only ever shows as the end of a gradient
# gives the distance per channel that its pixels may lie from it (and twice that from the
# fallback, whose gradient starts from another colour).
DASHBOARD = [
    ("dashboard_background", "#C81E5A", WHITE),
    ("dashboard_items_background", "#1EC85A", "#F5F1EB"),  # dashboardLight
    ("dashboard_icons_color", "#C8641E", "#172957"),  # the icons' own navy
]
ASSESSMENTS = [
    ("assessments_background", "#5A1EC8", WHITE),
    ("assessments_items_background", "#C8A01E", "#F9F7F4"),  # keloBeige
]
MULTIPLE_CHOICE = [
    ("assessment_label_medium", "#A01E1E", "#3E66B9"),  # assessments
    ("assessment_input_button_activated", "#1E5AC8", WHITE),
    ("assessment_input_button_deactivated", "#C85A1E", WHITE),
    ("cta_button_activated", "#1EA0A0", "#3E66B9"),  # the primary colour
]
DROP_DOWN = [
    ("assessment_input_dropdown_activated", "#C81EC8", "#F9F7F4"),  # keloBeige
    ("assessment_input_dropdown_deactivated", "#1EC8C8", "#F9F7F4"),
]
SLIDER = [
    # The track's gradient runs into this colour under the handle.
    ("slider_input_color", "#8CC81E", "#3E66B9", 40),  # assessments
    ("slider_input_background_color", "#1E8CC8", "#F6E0A6"),
    ("slider_input_icon_color", "#C81E8C", "#3E66B9"),
]
COMPLETE = [
    ("assessment_complete_background", "#5AC81E", "#E7EBF4"),  # assessmentsLight
]
PRESCRIPTIONS = [
    ("prescriptions_background", "#C8C81E", WHITE),
]
HEALTH_SCORE = [
    ("health_score_background", "#1E1EC8", WHITE),
]
SESSIONS = [
    ("sessions_background", "#A0C81E", WHITE),
]
UNANSWERED_BUILDER = [
    ("sessions_background", "#A0C81E", WHITE),
    ("cta_button_deactivated", "#6E1EC8", "#E0E0E0"),  # 12 % black on white
]
BUILDER = [
    ("cta_button_activated", "#1EA0A0", "#F58E65"),  # session
    ("sessions_items_background", "#1EC8A0", WHITE),
]
OVERVIEW = [
    ("session_preview_info_box_background", "#C81EA0", "#FEF3EF"),  # sessionLight
    ("sessions_items_background", "#1EC8A0", WHITE),
]
WORKOUT = [
    ("session_workout_background", "#1E6EC8", "#F9F7F4"),  # keloBeige
    ("session_workout_countdown", "#C86E1E", "#F58E65"),  # session
]
ALL = (DASHBOARD + ASSESSMENTS + MULTIPLE_CHOICE + UNANSWERED_BUILDER + DROP_DOWN + SLIDER + COMPLETE + PRESCRIPTIONS
       + HEALTH_SCORE + SESSIONS + OVERVIEW + WORKOUT)


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def close(pixel, colour, tolerance=2):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def settle(host):
    # Pages slide and fade in; the pictures are taken once they stand still.
    host.sleep(600)


# The walk: each step leads to one screen and names the colours it draws.
def dashboard(e2e):
    e2e.open("movement-health-dashboard", dashboard_items=["assessments", "prescriptions"])
    e2e.host.wait_text("Assessments")


def assessments(e2e):
    e2e.open("assessments")
    e2e.host.wait_text("Movement Screens")


def unanswered(e2e):
    e2e.open("assessment", assessmentId=2)
    e2e.host.wait_text("NECK ROTATION")


def multiple_choice(e2e):
    e2e.host.tap_text("About 60°")


def drop_down(e2e):
    e2e.open("assessment", assessmentId=3)
    e2e.host.wait_text("QUESTION")
    e2e.host.tap_text("Stiff in the morning")
    e2e.host.sleep(300)
    e2e.host.tap_text("Aches most days")


def complete(e2e):
    e2e.host.tap_text("Confirm")
    e2e.host.wait_text("Complete")


def slider(e2e):
    e2e.open("assessment", assessmentId=4)
    e2e.host.wait_text("QUESTION")
    e2e.host.drag_slider(0, 2)


def prescriptions(e2e):
    e2e.open("prescriptions")
    # The first section that the walk's answer prescribes for.
    e2e.host.wait_text("SHOULDERS")
    # Both walks must picture the tiles alike: with their pictures in, not loading. Once
    # no more pictures are asked for, the last ones are given time to decode.
    pictures = None
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        e2e.host.sleep(500)
        fetched = [r["path"] for r in e2e.sandbox.requests(api_only=False) if r["path"].endswith(".jpg")]
        if fetched == pictures:
            break
        pictures = fetched
    e2e.host.sleep(500)


def health_score(e2e):
    e2e.open("movement-health-dashboard", dashboard_items=["health-score"])
    e2e.host.wait_text("kelo Health Score")
    e2e.host.tap_text("kelo Health Score")
    e2e.host.wait_text("Body Segments")


def sessions(e2e):
    e2e.open("minis")
    e2e.host.wait_text("Two-Minute Desk Reset")


def unanswered_builder(e2e):
    e2e.open("session-builder")
    e2e.host.wait_text("Session Builder")


def builder(e2e):
    answer_builder(e2e.host)


def overview(e2e):
    host = e2e.host
    e2e.open("minis")
    host.wait_text("Two-Minute Desk Reset")
    host.tap_text("Two-Minute Desk Reset")
    host.wait_text("Tailoring to you...")
    host.advance(2000)
    host.wait_text("Get Started")


def workout(e2e):
    e2e.host.tap_text("Get Started")
    e2e.host.wait_text("STARTING IN")


# A starting page sent again keeps the open screens, so two assessments are never opened
# one right after the other.
WALK = [
    (unanswered, []),
    (multiple_choice, MULTIPLE_CHOICE),
    (dashboard, DASHBOARD),
    (drop_down, DROP_DOWN),
    (complete, COMPLETE),
    (assessments, ASSESSMENTS),
    (slider, SLIDER),
    (prescriptions, PRESCRIPTIONS),
    (health_score, HEALTH_SCORE),
    (sessions, SESSIONS),
    (unanswered_builder, UNANSWERED_BUILDER),
    (builder, BUILDER),
    (overview, OVERVIEW),
    (workout, WORKOUT),
]


def walk(sandbox, directory, theme):
    """Takes the walk with this theme; returns the picture of each step."""
    sandbox.clear_state()
    sandbox.clear_requests()
    # An answer that prescribes exercises, so that the prescriptions list has tiles.
    sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
    pictures = {}
    extra = {"theme": theme} if theme else {}
    with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=("--offscreen", "--virtual-time")) as e2e:
        for step, _ in WALK:
            opened = e2e.open
            e2e.open = lambda page, **more: opened(page, **extra, **more)
            try:
                step(e2e)
            finally:
                e2e.open = opened
            settle(e2e.host)
            path = os.path.join(directory, f"{step.__name__}.png")
            e2e.host.screenshot(path)
            pictures[step.__name__] = PngImage.load(path)
    return pictures


class ThemeColoursTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sandbox = Sandbox(SANDBOX).start()
        cls.directory = tempfile.mkdtemp(prefix="kelo-theme-")
        # Square buttons, against the round ends they have without a host radius.
        theme = {"colors": {case[0]: case[1] for case in ALL} | {"cta_button_radius": 0}}
        for name in ("themed", "default"):
            os.makedirs(os.path.join(cls.directory, name))
        cls.themed = walk(cls.sandbox, os.path.join(cls.directory, "themed"), theme)
        cls.default = walk(cls.sandbox, os.path.join(cls.directory, "default"), None)

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.stop()

    def test_each_host_colour_shows_and_its_fallback_shows_when_unset(self):
        for step, cases in WALK:
            themed, default = self.themed[step.__name__], self.default[step.__name__]
            for key, colour, fallback, *spread in cases:
                tolerance = spread[0] if spread else 1
                with self.subTest(screen=step.__name__, key=key):
                    wanted = hex_rgb(colour)
                    where = [(x, y) for y, row in enumerate(themed.rows) for x, pixel in enumerate(row)
                             if close(pixel, wanted, tolerance if spread else 0)]
                    self.assertGreaterEqual(len(where), 40, f"{key} {colour} is not drawn on {step.__name__}")
                    expected = hex_rgb(fallback)
                    shown = sum(1 for x, y in where if close(default.rows[y][x], expected, 2 * tolerance))
                    self.assertGreaterEqual(shown / len(where), 0.9,
                                            f"without {key}, {step.__name__} shows {fallback} on "
                                            f"{shown} of the {len(where)} pixels the host colour took")

    def test_the_host_button_radius_shapes_the_buttons(self):
        # The builder's enabled button, in the host's button colour.
        colour, fallback = hex_rgb(BUILDER[0][1]), hex_rgb(BUILDER[0][2])
        themed, default = self.themed["builder"], self.default["builder"]
        where = [(x, y) for y, row in enumerate(themed.rows) for x, pixel in enumerate(row) if pixel == colour]
        left, right = min(x for x, _ in where) + 1, max(x for x, _ in where) - 1
        top, bottom = min(y for _, y in where) + 1, max(y for _, y in where) - 1
        corners = [(left, top), (right, top), (left, bottom), (right, bottom)]
        self.assertEqual([themed.rows[y][x] for x, y in corners], [colour] * 4, "radius 0 leaves round corners")
        self.assertTrue(close(default.rows[(top + bottom) // 2][left + 2], fallback), "the button moved")
        self.assertFalse(any(close(default.rows[y][x], fallback) for x, y in corners),
                         "without a host radius the button's ends are not round")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
