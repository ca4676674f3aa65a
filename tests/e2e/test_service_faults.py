"""End to end: every screen that loads data, against each way the service can fail. The
screen shows the error screen, its control gets the user out, nothing crashes, and the
usage report the host gets on leaving is exact."""

import argparse
import json
import socket
import sys
import unittest

from kelo_automation import EndToEnd

HOST = None
SANDBOX = None
USER = "e2e-faults"
# Short, so that the silent service's cell ends quickly; the default is far longer.
HOST_ARGS = ("--offscreen", "--virtual-time", "--request-timeout", "700")

# What each fault is made of: sandbox --fail kinds, and the service being down.
FAULTS = ("down", "401", "500", "malformed", "cut-short", "wrong-type", "silent")

ZERO_REPORT = {"assessmentsStarted": 0, "assessmentsSubmitted": 0, "exercisesViewed": 0,
               "workoutsStarted": 0, "workoutsCompleted": 0}


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


class Screen:
    """How to reach one screen, which request loads it, and what leaving from its error
    screen leads to. `prepare` runs while the service is still well (and counts in the
    report), `reach` then opens the failing screen."""

    def __init__(self, name, starting_page, failing_path, extra=None, prepare=None, reach=None,
                 routes_after_go_back=None, report=None, error_text="Something went wrong."):
        self.name = name
        self.error_text = error_text
        self.starting_page = starting_page
        self.failing_path = failing_path
        self.extra = extra or {}
        self.prepare = prepare
        self.reach = reach
        self.routes_after_go_back = routes_after_go_back
        self.report = dict(ZERO_REPORT, **(report or {}))


def view_one_exercise(e2e):
    host = e2e.host
    host.wait_text("Doorway Chest Stretch")
    host.tap_text("Doorway Chest Stretch")
    host.wait_routes(["prescriptions", "prescription"])
    host.wait_text("Doorway Chest Stretch")
    host.command_line("back")
    host.wait_routes(["prescriptions"])


def wait_for_the_list(e2e):
    e2e.host.wait_text("1/6 complete")


def open_neck_rotation(e2e):
    e2e.host.tap_text("Neck Rotation")


def open_shoulder_rolls(e2e):
    e2e.host.tap_text("Shoulder Rolls")


def dashboard(e2e):
    e2e.host.wait_text("kelo Health Score")


def open_health_score(e2e):
    e2e.host.tap_text("kelo Health Score")


def relief_introduction(e2e):
    host = e2e.host
    host.wait_text("Let's ease your lower back tension.")
    host.advance(500)
    host.wait_text("Get Started")
    host.sleep(300)  # the button fades in on real time


def get_started(e2e):
    e2e.host.tap_text("Get Started")


SCREENS = (
    Screen("assessments list", "assessments", "GET /api/v1/assessments"),
    Screen("assessment", "assessment", "GET /api/v1/assessments/2", extra={"assessmentId": 2}),
    # A tap on a list entry counts as a start, whether or not the assessment then loads.
    Screen("assessment from the list", "assessments", "GET /api/v1/assessments/2", prepare=wait_for_the_list,
           reach=open_neck_rotation, routes_after_go_back=["assessments"], report={"assessmentsStarted": 1}),
    Screen("prescriptions list", "prescriptions", "GET /api/v1/body_segments"),
    Screen("exercise page", "prescriptions", "GET /api/v1/partner_exercises/103", prepare=view_one_exercise,
           reach=open_shoulder_rolls, routes_after_go_back=["prescriptions"]),
    Screen("health score", "movement-health-dashboard", "GET /api/v1/movement_health", prepare=dashboard,
           reach=open_health_score, routes_after_go_back=["movement-health-dashboard"]),
    Screen("sessions", "minis", "GET /api/v1/workout_templates"),
    Screen("session builder", "session-builder", "GET /api/v1/workout_templates/attributes"),
    Screen("session loading", "workout", "GET /api/v1/workout_templates/1/generate_workout", extra={"workoutId": 1},
           error_text="Workout not found with attributes selected"),
    Screen("relief step", "relief", "POST /api/v1/relief/1/next_page", extra={"reliefId": 1},
           prepare=relief_introduction, reach=get_started),
    Screen("relief information page", "relief", "GET /api/v1/info_pages/1", extra={"reliefId": 1},
           prepare=relief_introduction, reach=get_started),
)


class ServiceFaultsTest(unittest.TestCase):
    def run_cell(self, screen, fault):
        down = fault == "down"
        sandbox_args = () if down else ("--fail", f"{screen.failing_path}={fault}")
        with EndToEnd(HOST, sandbox_binary=SANDBOX, sandbox_args=sandbox_args, user_id=USER,
                      host_args=HOST_ARGS) as e2e:
            sandbox = e2e.sandbox
            sandbox.service("POST", "/api/v1/assessment_values",
                            [{"user_id": USER, "assessment_values": {"10": "2"}}])
            payload = e2e.payload(screen.starting_page, **screen.extra)
            if down and screen.prepare is None:
                payload["apiBaseUrl"] = f"http://127.0.0.1:{closed_port()}"
            e2e.host.get_result(payload)
            if screen.prepare is not None:
                screen.prepare(e2e)
                if down:
                    sandbox.stop()
            if screen.reach is not None:
                screen.reach(e2e)
            if screen.starting_page == "workout":
                # The loading page's least wait, on module time, from when the page is made.
                e2e.host.wait_text("Tailoring to you...")
                e2e.host.advance(2000)
            e2e.host.wait_text(screen.error_text)
            e2e.host.tap_text("GO BACK")
            if screen.routes_after_go_back is not None:
                e2e.host.wait_routes(screen.routes_after_go_back)
                e2e.host.command_line("back")
            report = json.loads(e2e.host.wait_event("receiveResult")[len("receiveResult "):])
            e2e.host.wait_event("closed")
            return report

    def test_every_screen_against_every_fault(self):
        for screen in SCREENS:
            for fault in FAULTS:
                with self.subTest(screen=screen.name, fault=fault):
                    self.assertEqual(self.run_cell(screen, fault), screen.report)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
