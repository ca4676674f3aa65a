"""The module's screens, reached one after the other through the reference host against the
sandbox, as a person would reach them: for checks that look at every screen in turn (the
touch areas of scripts/touch-areas and tests/e2e/test_accessibility.py).

    for screen in walk(host_binary, sandbox):
        print(screen.name, screen.host.touch_areas())

Each Screen is yielded once its page has slid in and settled; `host` drives the host it is
shown in (a host of its own for each group of screens, so no starting page meets one left
open). The host runs offscreen on virtual time unless other host arguments are given.
"""

import contextlib

from kelo_automation import EndToEnd

# How long a page slides in (real time: animations do not follow the virtual clock).
SETTLE_MS = 600


class Screen:
    def __init__(self, name, e2e):
        self.name = name
        self.e2e = e2e
        self.host = e2e.host


def prescribe(sandbox, user):
    """Answers one assessment for the user (shoulders and upper back: yellow), which
    prescribes exercises and flags a segment; returns the prescribed exercises' names."""
    sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": user, "assessment_values": {"10": "2"}}])
    segments = sandbox.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + user + "&exclude_all_equipment=true")["result"]
    return [e["name"] for s in segments for e in s["prescribed_execises"]]


# An assessment of each input type in the sandbox's content: (id, label, a text its page
# shows once it is up).
ASSESSMENT_QUESTIONS = [
    (3, "Lower Back Comfort", "Stiff in the morning"),  # drop-down
    (4, "Hip Hinge", "Which picture looks most like your hinge?"),  # discrete slider: pictures
    (1, "Toe Touch", "How far can you reach?"),  # video and slider
    (2, "Neck Rotation", "NECK ROTATION"),  # multiple choice, two-sided
]

SCREENS = ["dashboard", "assessments"] + [f"assessment: {label}" for _, label, _ in ASSESSMENT_QUESTIONS] + [
    "assessment info sheet", "prescriptions", "prescription player", "sound settings", "health score",
    "minis", "overview", "phase screen", "session exercise"]


def settle(host):
    host.sleep(SETTLE_MS)


def walk(host_binary, sandbox, user="screen-walk", host_args=("--offscreen", "--virtual-time"), only=None,
         host_env=None):
    """Yields each screen of SCREENS (or of `only`, in the same order) in turn."""
    wanted = set(SCREENS if only is None else only)
    unknown = wanted - set(SCREENS)
    if unknown:
        raise ValueError(f"no such screens: {sorted(unknown)}")
    sandbox.clear_state()
    exercises = prescribe(sandbox, user)

    @contextlib.contextmanager
    def fresh():
        with EndToEnd(host_binary, sandbox=sandbox, user_id=user, host_args=host_args, host_env=host_env) as e2e:
            yield e2e

    def wants(*names):
        return any(name in wanted for name in names)

    if wants("dashboard", "assessments"):
        with fresh() as e2e:
            host = e2e.host
            if wants("dashboard"):
                e2e.open("movement-health-dashboard")
                host.wait_text("Your Sessions")
                settle(host)
                yield Screen("dashboard", e2e)
            if wants("assessments"):
                e2e.open("assessments")
                host.wait_text("Assessments")
                host.wait_text("Toe Touch")
                settle(host)
                yield Screen("assessments", e2e)

    for assessment_id, label, shown in ASSESSMENT_QUESTIONS:
        screen = f"assessment: {label}"
        sheet = assessment_id == 2 and wants("assessment info sheet")
        if not wants(screen) and not sheet:
            continue
        with fresh() as e2e:
            host = e2e.host
            e2e.open("assessment", assessmentId=assessment_id)
            host.wait_text(shown)
            if assessment_id == 1:
                host.wait_name("Slider", timeout_ms=10000)
            settle(host)
            if wants(screen):
                yield Screen(screen, e2e)
            if sheet:
                # The sheet opens by itself after a moment and slides up, both on the
                # module's clock.
                for _ in range(2):
                    host.advance(1000)
                    settle(host)
                yield Screen("assessment info sheet", e2e)

    if wants("prescriptions", "prescription player", "sound settings"):
        with fresh() as e2e:
            host = e2e.host
            e2e.open("prescriptions")
            host.wait_text(exercises[0])
            settle(host)
            if wants("prescriptions"):
                yield Screen("prescriptions", e2e)
            if wants("prescription player", "sound settings"):
                host.tap_text(exercises[0])
                host.wait_routes(["prescriptions", "prescription"])
                host.wait_text("PRESCRIPTION")
                host.wait_name("Pause", timeout_ms=10000)
                settle(host)
                if wants("prescription player"):
                    yield Screen("prescription player", e2e)
                if wants("sound settings"):
                    host.tap_name("Sound")
                    host.wait_text("Audio Settings")
                    settle(host)
                    yield Screen("sound settings", e2e)

    if wants("health score"):
        with fresh() as e2e:
            host = e2e.host
            e2e.open("movement-health-dashboard", dashboard_items=["health-score"])
            host.wait_text("kelo Health Score")
            host.tap_text("kelo Health Score")
            host.wait_routes(["movement-health-dashboard", "health-score"])
            host.wait_text("Body Segments")
            settle(host)
            yield Screen("health score", e2e)

    if wants("minis", "overview", "phase screen", "session exercise"):
        with fresh() as e2e:
            host = e2e.host
            e2e.open("minis")
            host.wait_text("Two-Minute Desk Reset")
            settle(host)
            if wants("minis"):
                yield Screen("minis", e2e)
            if wants("overview", "phase screen", "session exercise"):
                host.tap_text("Two-Minute Desk Reset")
                host.wait_text("Tailoring to you...")
                host.advance(2000)
                host.wait_routes(["minis", "buildr-session-overview"])
                host.wait_text("Get Started")
                settle(host)
                if wants("overview"):
                    yield Screen("overview", e2e)
                if wants("phase screen", "session exercise"):
                    host.tap_text("Get Started")
                    host.wait_text("STARTING IN")
                    settle(host)
                    if wants("phase screen"):
                        yield Screen("phase screen", e2e)
                    if wants("session exercise"):
                        host.tap_name("Next")
                        host.wait_text("GET READY")
                        settle(host)
                        host.tap_name("Next")
                        host.wait_text("Move 1 of 4")
                        settle(host)
                        yield Screen("session exercise", e2e)
