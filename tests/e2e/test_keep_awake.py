"""End to end: the module asks the reference host to keep the display on from the first
screen of a workout session until the session is left, the module closes or the host
quits, and the host holds the desktop's screen saver off meanwhile: seen on a private
session bus with a fake screen saver on it."""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import threading
import unittest

from kelo_automation import AutomationError, EndToEnd, Sandbox
from test_workout_session import exercises_of, open_session

HOST = None
SANDBOX = None
sandbox = None
USER = "e2e-keep-awake"
VIRTUAL = ("--offscreen", "--virtual-time")
HERE = os.path.dirname(os.path.abspath(__file__))


def setUpModule():
    global sandbox
    sandbox = Sandbox(SANDBOX).start()


def tearDownModule():
    sandbox.stop()


def keep_awake(host):
    return [event for _, event in host.events if event.startswith("keep-awake ")]


def into_the_first_exercise(host):
    """From the session's phase screen through the coming-up pause to the first exercise
    on its count-down."""
    host.tap_name("Next")
    host.wait_text("GET READY")
    host.tap_name("Next")
    host.wait_text("Move 1 of 4")
    host.advance_until_text("0:19")


class KeepAwakeTest(unittest.TestCase):
    def setUp(self):
        sandbox.clear_state()

    def test_on_from_the_sessions_first_screen_through_every_screen_off_when_it_is_left(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("minis")
            host.wait_text("Two-Minute Desk Reset")
            self.assertEqual(keep_awake(host), [], "a list keeps nothing on")
            open_session(e2e, "Two-Minute Desk Reset")
            host.wait_event("keep-awake on")
            into_the_first_exercise(host)
            self.assertEqual(keep_awake(host), ["keep-awake on"], "no flicker between the screens")

            host.tap_name("Back")
            host.tap_text("Leave Anyway")
            host.wait_routes(["minis", "buildr-session-overview"])
            host.wait_event("keep-awake off")
            host.tap_name("Back")
            host.wait_routes(["minis"])
            host.tap_name("Back")
            host.wait_event("closed")
            self.assertEqual(keep_awake(host), ["keep-awake on", "keep-awake off"])

    def test_off_before_the_close_when_the_module_leaves_from_the_session(self):
        mini, played = exercises_of(sandbox, "Two-Minute Desk Reset")
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("workout", workoutId=mini["id"])
            host.wait_text("Tailoring to you...")
            host.advance(2000)
            host.wait_text("Get Started")
            host.tap_text("Get Started")
            host.wait_text("STARTING IN")
            host.sleep(300)
            host.tap_name("Next")
            for number, (_, name, _) in enumerate(played, start=1):
                host.wait_text(name)
                host.tap_name("Next")
                host.wait_text("Last move" if number == len(played) else f"Move {number} of {len(played)}")
                host.tap_name("Next")
            host.wait_text("Complete")
            self.assertEqual(keep_awake(host), ["keep-awake on"], "on through the completion screen")
            host.tap_name("Close")
            host.wait_event("closed")
            order = [event for _, event in host.events if event.startswith("keep-awake ") or event == "closed"]
            self.assertEqual(order, ["keep-awake on", "keep-awake off", "closed"])

    def test_off_when_the_host_quits_in_the_middle_of_an_exercise(self):
        with EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            e2e.open("minis")
            open_session(e2e, "Two-Minute Desk Reset")
            into_the_first_exercise(host)
            on = host.wait_event("keep-awake on")
            self.assertEqual(host.quit(), 0)
            host.wait_event("keep-awake off")
            self.assertEqual(keep_awake(host), [on, "keep-awake off"])


def gi_python():
    """An interpreter with GLib's Python bindings for the fake screen saver: this one, or
    the system's, where Debian's python3-gi installs them."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "from gi.repository import Gio"],
                                     capture_output=True).returncode == 0:
            return python
    raise AutomationError("no python3 with GLib's bindings (python3-gi) for the fake screen saver")


class PrivateSessionBus:
    """A session bus of the test's own, with the fake screen saver on it; its calls arrive
    as lines on `calls`."""

    def __enter__(self):
        daemon = shutil.which("dbus-daemon")
        if daemon is None:
            raise AutomationError("dbus-daemon is missing (Debian's dbus-daemon)")
        self.bus = subprocess.Popen([daemon, "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.bus.stdout.readline().strip()
        self.environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.service = subprocess.Popen([gi_python(), os.path.join(HERE, "fake_screen_saver.py")],
                                        stdout=subprocess.PIPE, text=True, env=self.environment)
        self.calls = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        if self.next_call() != "ready":
            raise AutomationError("the fake screen saver did not take its name")
        return self

    def _read(self):
        for line in self.service.stdout:
            self.calls.put(line.strip())

    def next_call(self, timeout=15):
        try:
            return self.calls.get(timeout=timeout)
        except queue.Empty:
            raise AutomationError("the screen saver heard nothing")

    def __exit__(self, *exc):
        for process in (self.service, self.bus):
            process.terminate()
            process.wait(5)
            process.stdout.close()


class ScreenSaverTest(unittest.TestCase):
    def test_the_host_inhibits_the_screen_saver_while_on_and_releases_it_when_off_or_gone(self):
        with PrivateSessionBus() as bus, \
                EndToEnd(HOST, sandbox=sandbox, user_id=USER, host_args=VIRTUAL, host_env=bus.environment) as e2e:
            host = e2e.host
            e2e.open("minis")
            open_session(e2e, "Two-Minute Desk Reset")
            host.wait_event("keep-awake on")
            self.assertEqual(bus.next_call(), "Inhibit 1 kelo_host")
            host.tap_name("Back")  # on the first phase screen: closes the session page
            host.wait_routes(["minis", "buildr-session-overview"])
            host.wait_event("keep-awake off")
            self.assertEqual(bus.next_call(), "UnInhibit 1")

            mark = len(host.events)
            host.tap_text("Get Started")
            host.wait_event("keep-awake on", after=mark)
            self.assertEqual(bus.next_call(), "Inhibit 2 kelo_host")
            self.assertEqual(host.quit(), 0)
            self.assertEqual(bus.next_call(), "UnInhibit 2")
            self.assertTrue(bus.calls.empty(), list(bus.calls.queue))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
