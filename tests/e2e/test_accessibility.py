"""End to end: the module as assistive technology meets it. From the accessibility tree
alone, read over AT-SPI from outside the host (tests/e2e/atspi.py): the exercise player's
title, count-down and exercise, its Pause and Back triggered, the sound settings dialog
as the only thing exposed while it is up, and a health-score flag's status. From the
keyboard alone (the host's `key` and `focus`): an exercise paused, resumed, walked
through and left. And every control's press area at least 48 x 48."""

import argparse
import re
import sys
import unittest
import urllib.parse

from atspi import AccessibleEndToEnd
from kelo_automation import EndToEnd, Sandbox
from screen_walk import prescribe, walk

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-accessibility"
OFFSCREEN = ("--offscreen", "--virtual-time")
# The roles a shown text is exposed with.
TEXT_ROLES = ("static text", "label", "heading")
PLAYER_CONTROLS = {"Previous", "Play", "Pause", "Next", "Back", "Sound", "Info"}
MINIMUM_PRESS = 48


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def texts_of(root):
    """The names of the showing text nodes, in tree order (the order they are read)."""
    return [node.name for node in root.exposed() if node.role in TEXT_ROLES]


class PlayerTest(unittest.TestCase):
    """On the prescription player, opened from the prescriptions list through the tree."""

    def setUp(self):
        sandbox.clear_state()
        self.exercises = prescribe(sandbox, USER)

    def open_player(self, run):
        run.e2e.open("prescriptions")
        card = run.tree.wait_find(role="push button", name=self.exercises[0])
        run.tree.press(card)
        run.tree.wait_find(role="push button", name="Pause")
        # The count-down starts once the clip has opened.
        run.host.advance_until_text("0:29")

    def test_the_title_the_count_down_and_the_exercise_are_read_from_the_tree(self):
        with AccessibleEndToEnd(HOST, sandbox=sandbox, user_id=USER) as run:
            self.open_player(run)
            root = run.tree.wait(lambda root: "0:29" in texts_of(root) and root,
                                 "no count-down text 0:29 exposed")
            exposed = root.exposed()
            self.assertIn(("heading", "PRESCRIPTION"), [(node.role, node.name) for node in exposed],
                          "the page's title is a heading")
            self.assertIn(self.exercises[0], texts_of(root), "the exercise's name is read")
            # Read again later, the count-down is current: the tree is no stale copy.
            run.host.advance(5000)
            run.tree.wait(lambda root: "0:24" in texts_of(root), "the count-down did not read 0:24")

    def test_the_count_down_announces_its_start_half_way_and_last_seconds_only(self):
        """What a listener is told is a notification; it changes on those seconds alone,
        not every second."""
        with AccessibleEndToEnd(HOST, sandbox=sandbox, user_id=USER) as run:
            self.open_player(run)

            def announced(expected):
                def check(root):
                    names = [node.name for node in root.find_all(role="notification", showing=None)]
                    return names if names == [expected] else None
                return run.tree.wait(check, f"the count-down did not announce {expected!r}")
            announced("30 seconds")
            run.host.advance_until_text("0:20")
            announced("30 seconds")
            run.host.advance_until_text("0:15")
            announced("Half way, 15 seconds left")
            run.host.advance_until_text("0:04")
            announced("Half way, 15 seconds left")
            for seconds in ("3", "2", "1"):
                run.host.advance_until_text("0:0" + seconds)
                announced(seconds)

    def test_pause_and_back_are_triggered_through_the_tree(self):
        with AccessibleEndToEnd(HOST, sandbox=sandbox, user_id=USER) as run:
            self.open_player(run)
            self.assertEqual(run.tree.press(run.tree.wait_find(role="push button", name="Pause")), "Press")
            run.tree.wait_find(role="push button", name="Play")
            run.tree.wait_gone(role="push button", name="Pause")
            # Paused: the count-down stands still.
            run.host.advance(3000)
            self.assertIn("0:29", run.host.texts())

            run.tree.press(run.tree.wait_find(role="push button", name="Back"))
            run.host.wait_routes(["prescriptions"])
            run.tree.wait_find(role="push button", name=self.exercises[0])

    def test_the_sound_settings_dialog_is_all_that_is_exposed_while_it_is_up(self):
        with AccessibleEndToEnd(HOST, sandbox=sandbox, user_id=USER) as run:
            self.open_player(run)
            run.tree.press(run.tree.wait_find(role="push button", name="Sound"))
            run.host.wait_routes(["prescriptions", "prescription", "KeloDialog"])
            run.tree.wait_find(role="check box", name="Exercise Name")

            def player_hidden(root):
                exposed = {node.name for node in root.exposed() if node.role == "push button"}
                return root if not exposed & PLAYER_CONTROLS else None
            root = run.tree.wait(player_hidden, "the player's controls stay exposed under the dialog")
            dialogs = root.find_all(role="dialog", showing=True)
            self.assertEqual([dialog.name for dialog in dialogs], ["Audio Settings"], root.dump())
            # What the dialog holds is exposed within it.
            self.assertIn("Exercise Name", [node.name for node in dialogs[0].exposed()])

            run.tree.press(run.tree.wait_find(role="push button", name="Close"))
            run.host.wait_routes(["prescriptions", "prescription"])
            run.tree.wait_find(role="push button", name="Sound")


class HealthScoreTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        prescribe(sandbox, USER)
        query = urllib.parse.urlencode({"user_id": USER})
        self.flags = sandbox.service("GET", "/api/v1/body_segments/user_body_flags?" + query)["result"]
        self.assertTrue(self.flags, "the answer must flag a segment")

    def test_a_flag_says_its_status_in_its_accessible_name(self):
        with AccessibleEndToEnd(HOST, sandbox=sandbox, user_id=USER) as run:
            run.e2e.open("movement-health-dashboard", dashboard_items=["health-score"])
            run.tree.press(run.tree.wait_find(role="push button", name="kelo Health Score"))
            run.host.wait_routes(["movement-health-dashboard", "health-score"])
            run.host.wait_text("Body Segments")
            for flag in self.flags:
                # The segment and its status word in one name, not the colour alone.
                status = re.compile(rf"\b{flag['status']}\b", re.IGNORECASE)

                def says(node, label=flag["label"].lower(), status=status):
                    return label in node.name.lower() and status.search(node.name)
                run.tree.wait(lambda root: any(says(node) for node in root.exposed()),
                              f"no name says {flag['label']!r} is {flag['status']}")


class KeyboardTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()
        self.exercises = prescribe(sandbox, USER)

    def test_an_exercise_is_paused_walked_through_and_left_from_the_keyboard_alone(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=OFFSCREEN) as e2e:
            host = e2e.host
            e2e.open("prescriptions")
            host.wait_text(self.exercises[0])
            host.tap_text(self.exercises[0])
            host.wait_routes(["prescriptions", "prescription"])
            host.advance_until_text("0:29")

            # Tab goes round every control of the page, so a full round reaches Pause.
            host.wait_focus("Pause", keys=["Tab"] * 20)
            host.key("Space")
            focus = host.wait_focus("Play")
            host.advance(3000)
            self.assertIn("0:29", host.texts(), "Space paused the count-down")
            self.assertEqual(host.focus(), focus, "the focus stays on the button it pressed")
            host.key("Return")
            host.wait_focus("Pause")
            host.advance(3000)
            self.assertIn("0:26", host.texts(), "Return played on")

            # On from Pause: every other control comes round before Pause does again.
            reached = []
            for _ in range(20):
                host.key("Tab")
                name = (host.focus() or {}).get("name")
                if name == "Pause":
                    break
                reached.append(name)
            self.assertLessEqual(PLAYER_CONTROLS - {"Play", "Pause"}, set(reached), reached)
            host.key("Backtab")
            self.assertEqual((host.focus() or {}).get("name"), reached[-1], "Backtab goes back one")

            host.key("Escape")
            host.wait_routes(["prescriptions"])


class TouchAreaTest(unittest.TestCase):
    SCREENS = ["assessments", "assessment: Neck Rotation", "prescription player", "sound settings", "overview",
               "phase screen"]

    def test_every_control_takes_presses_on_at_least_48_by_48(self):
        small = []
        for screen in walk(HOST, sandbox, user=USER, only=self.SCREENS):
            areas = [area for area in screen.host.touch_areas() if area["shown"] == area["drawn"]]
            self.assertTrue(areas, f"no controls on {screen.name}")
            for area in areas:
                press = area["press"]
                if press is None or press["width"] < MINIMUM_PRESS or press["height"] < MINIMUM_PRESS:
                    small.append(f"{screen.name}: {area['name']!r} drawn {area['drawn']}, pressed in {press}")
        self.assertEqual(small, [], "\n".join(small))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
