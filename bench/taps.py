#!/usr/bin/env python3
"""The time from a tap to the next screen's content drawn, against the floor of each tap.

kelo_host --automation --virtual-time, offscreen, against a sandbox on a free port, and
bench_floor_taps (the smallest QML program pushing the same page with the same texts and
pictures, fetched from the same sandbox), started in turns. Each tap is timed from the
moment the tap command is sent to the reply of "wait-drawn": the end of the first frame
put on screen that shows a text of the new screen's content (the service's answer in
it). Cold: the first push of the screen in the process (its type loaded then); warm: a
later push of the same screen, after Back. Taps:

  - dashboard -> assessments ("Toe Touch", from the assessments answer);
  - prescriptions list -> exercise page ("0:30", the exercise's recommended duration);
  - minis -> overview ("6 exercises", from the generated workout): the module shows its
    loading page for two seconds of module time first, so its figure runs from the end
    of those seconds (`advance 2000`), when it asks for the workout, to the overview;
  - overview -> session ("Phase 1 / 3").

Also printed: the service's answer to each tap's requests (the median of 21 rounds of
them sent one after the other from here, on fresh connections), and the module's time
beyond it, which the goal wants under two frames (33.3 ms).

    bench/taps.py --build build-bench --runs 11
    bench/taps.py --build build-bench --sandbox OTHER/kelo_sandbox   # another sandbox program
"""

import argparse
import os
import statistics
import sys
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kelo_automation import AutomationHost, Sandbox, SANDBOX_API_KEY  # noqa: E402

USER = "bench-taps"
TAPS = ["assessments", "exercise", "overview", "session"]
# What each tap waits to see drawn, and the requests of its answer.
DRAWN = {"assessments": "Toe Touch", "exercise": "0:30", "overview": "6 exercises", "session": "Phase 1 / 3"}
REQUESTS = {"assessments": ["/api/v1/assessments", "/api/v1/assessment_values", "/api/v1/assessments_dimensions"],
            "exercise": ["/api/v1/partner_exercises/104"],
            "overview": ["/api/v1/workout_templates/4/generate_workout"],
            "session": []}


def timed(host, act, text):
    started = time.monotonic()
    act()
    host.wait_drawn(text, timeout_ms=10000)
    return (time.monotonic() - started) * 1000.0


def settle(host):
    host.sleep(400)  # the page has slid in, its pictures are in


def tap(host, text):
    reply = host.command_line(f"tap-text {text}")
    if reply != "ok":
        sys.exit(f"tap-text {text!r} answered {reply}; shown: {host.texts()}")


def module_run(build, sandbox, environment):
    """One process: each tap cold, then warm; {tap: (cold, warm)} in ms."""
    times = {}
    host_binary = os.path.join(build, "apps/kelo_host/kelo_host")
    with AutomationHost([host_binary, "--offscreen", "--virtual-time"], env=environment, default_timeout=30) as host:
        host.wait_event("first-frame")

        def open_page(page, wait, **extra):
            host.get_result(sandbox.payload(page, user_id=USER, **extra))
            host.wait_text(wait, timeout_ms=20000)
            settle(host)

        open_page("movement-health-dashboard", "Assessments", dashboard_items=["assessments"])
        times["assessments"] = [timed(host, lambda: tap(host, "Assessments"), DRAWN["assessments"])]
        settle(host)
        host.back()
        settle(host)
        times["assessments"].append(timed(host, lambda: tap(host, "Assessments"), DRAWN["assessments"]))

        open_page("prescriptions", "Doorway Chest Stretch")
        times["exercise"] = []
        for _ in range(2):
            times["exercise"].append(timed(host, lambda: tap(host, "Doorway Chest Stretch"), DRAWN["exercise"]))
            settle(host)
            host.back()
            settle(host)

        open_page("minis", "Core Crusher")
        times["overview"] = []
        times["session"] = []
        for _ in range(2):
            tap(host, "Core Crusher")
            host.wait_text("Tailoring to you...")
            times["overview"].append(timed(host, lambda: host.advance(2000), DRAWN["overview"]))
            settle(host)
            times["session"].append(timed(host, lambda: tap(host, "Get Started"), DRAWN["session"]))
            settle(host)
            host.back()
            settle(host)
            host.back()
            settle(host)
    return times


def floor_run(build, sandbox, environment):
    times = {}
    floor = [os.path.join(build, "bench/bench_floor_taps"), "--offscreen", "--sandbox", sandbox.url, "--user", USER]
    with AutomationHost(floor, env=environment, default_timeout=30) as host:
        host.wait_event("first-frame")
        host.sleep(300)  # the workout "Get Started" starts is in
        for name, target in (("assessments", "Assessments"), ("exercise", "Doorway Chest Stretch"),
                             ("overview", "Core Crusher"), ("session", "Get Started")):
            times[name] = []
            for _ in range(2):
                times[name].append(timed(host, lambda: tap(host, target), DRAWN[name]))
                settle(host)
                host.back()
                settle(host)
    return times


def answer_ms(sandbox, paths, runs):
    """The service's answer to a tap's requests, sent in turn (the pages send them at
    once, so this is an upper bound): median ms."""
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    samples = []
    for _ in range(runs):
        started = time.monotonic()
        for path in paths:
            request = urllib.request.Request(f"{sandbox.url}{path}?user_id={USER}",
                                             headers={"Authorization": "Apikey " + SANDBOX_API_KEY})
            with opener.open(request, timeout=10) as answer:
                answer.read()
        samples.append((time.monotonic() - started) * 1000.0)
    return statistics.median(samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build folder (a Release build for figures to quote)")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--sandbox", help="the sandbox program (default: the build's)")
    args = parser.parse_args()
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    # Both keep GStreamer's registry between runs, as a device does in its cache.
    environment.setdefault("GST_REGISTRY", "/tmp/gst-registry.bin")

    with Sandbox(args.sandbox or os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox")) as sandbox:
        # One answered assessment: the prescriptions list holds "Doorway Chest Stretch".
        sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        module_run(args.build, sandbox, environment)  # warm the file cache and the registry
        floor_run(args.build, sandbox, environment)
        samples = {"module": [], "floor": []}
        for _ in range(args.runs):
            samples["module"].append(module_run(args.build, sandbox, environment))
            samples["floor"].append(floor_run(args.build, sandbox, environment))
        answers = {name: answer_ms(sandbox, paths, 21) if paths else 0.0 for name, paths in REQUESTS.items()}

    print(f"runs: {args.runs} processes each, offscreen; medians in ms (the module's ratio to the floor)")
    print(f"{'tap':12s} {'':5s} {'module':>8s} {'floor':>8s} {'ratio':>6s} {'answer':>7s} {'beyond':>7s}")
    for name in TAPS:
        for index, label in ((0, "cold"), (1, "warm")):
            module = statistics.median(run[name][index] for run in samples["module"])
            floor = statistics.median(run[name][index] for run in samples["floor"])
            print(f"{name:12s} {label:5s} {module:8.1f} {floor:8.1f} {module / floor:6.2f} "
                  f"{answers[name]:7.1f} {module - answers[name]:7.1f}")
    print("beyond: the module's time less the service's answer; the goal is within 1.3x the floor "
          "and under 33.3 ms (two frames) beyond the answer, warm")


if __name__ == "__main__":
    main()
