#!/usr/bin/env python3
"""How long the module's UI thread stops answering while exercises play, and whether its
memory stays flat over a long run.

Stalls: the reference host is driven over its automation protocol; a probe sends a
command that only the UI thread answers (`routes`) every few milliseconds, and the
longest wait for an answer is the longest the UI thread was busy. For each case the
sandbox serves the media at once, 300 ms late, 3 s late, never (it accepts and stays
silent), or not at all (404: the same page with no media, the floor), while an exercise
opens, plays through its cues, loops, and gives way to the preview and the next one.

    bench/media_stalls.py --build build-bench                   # all cases, 60 s each
    bench/media_stalls.py --build build-bench --cases 3000,never --seconds 30
    bench/media_stalls.py --build build-bench --soak 30 --busy --address-space 4294967296

--soak plays exercises one after another (they advance by themselves) for the minutes
given and prints the host's resident memory, its peak and its thread count every
--every seconds, with the longest stall of each interval. --busy keeps every core but
two busy meanwhile. --window runs the host in a real X window (Xvfb), where video frames
are drawn; otherwise offscreen.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kelo_automation import EndToEnd, Sandbox  # noqa: E402

USER = "bench-media"
MEDIA = "GET /media/*"


def sandbox_args(case):
    if case == "now":
        return []
    if case == "none":
        return ["--fail", f"{MEDIA}=404"]
    if case == "never":
        return ["--fail", f"{MEDIA}=silent"]
    return ["--latency", case]


def prescribe(sandbox):
    """Answers one assessment for the user, which prescribes four exercises; returns the
    name of the first."""
    sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
    segments = sandbox.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + USER + "&exclude_all_equipment=true")["result"]
    return [e["name"] for s in segments for e in s["prescribed_execises"]][0]


def proc_status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return {"rss_mib": int(fields["VmRSS"].split()[0]) / 1024,
            "anon_mib": int(fields["RssAnon"].split()[0]) / 1024,
            "file_mib": int(fields["RssFile"].split()[0]) / 1024,
            "peak_mib": int(fields["VmHWM"].split()[0]) / 1024,
            "threads": int(fields["Threads"])}


class Probe:
    """Round trips of a UI-thread command, timed."""

    def __init__(self, host, interval_s=0.005):
        self.host = host
        self.interval_s = interval_s

    def run(self, seconds):
        """The waits in ms, and when (seconds from the start) the longest one began."""
        waits = []
        started = time.monotonic()
        longest_at = 0.0
        while time.monotonic() - started < seconds:
            sent = time.monotonic()
            self.host.command_line("routes", timeout=600)
            waits.append((time.monotonic() - sent) * 1000)
            if waits[-1] >= max(waits):
                longest_at = sent - started
            time.sleep(self.interval_s)
        self.longest_at = longest_at
        return waits


def open_first_exercise(e2e, sandbox):
    name = prescribe(sandbox)
    host = e2e.host
    e2e.open("prescriptions")
    host.wait_text(name, timeout_ms=60000)
    host.tap_text(name)
    host.wait_routes(["prescriptions", "prescription"], timeout=60)


def host_args(window):
    return () if window else ("--offscreen",)


def display_env(window, stack):
    if not window:
        return None
    from kelo_automation import VirtualDisplay
    display = stack.enter_context(VirtualDisplay())
    return display.environment()


def stalls(args):
    import contextlib
    print(f"{'case':>8} {'longest ms':>11} {'at s':>6} {'p99 ms':>8} {'median ms':>10} {'probes':>7}")
    for case in args.cases.split(","):
        with contextlib.ExitStack() as stack:
            sandbox = stack.enter_context(Sandbox(os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox"),
                                                  sandbox_args(case)))
            env = display_env(args.window, stack)
            e2e = stack.enter_context(EndToEnd(os.path.join(args.build, "apps/kelo_host/kelo_host"),
                                               sandbox=sandbox, user_id=USER, host_args=host_args(args.window),
                                               host_env=env))
            # From the tap on: the page opening, its clip and recordings, the count-down.
            open_first_exercise(e2e, sandbox)
            probe = Probe(e2e.host)
            waits = sorted(probe.run(args.seconds))
            print(f"{case:>8} {waits[-1]:>11.1f} {probe.longest_at:>6.1f} {waits[int(len(waits) * 0.99)]:>8.1f} "
                  f"{statistics.median(waits):>10.2f} {len(waits):>7}", flush=True)


def soak(args):
    import contextlib
    busy = []
    if args.busy:
        for _ in range(max(0, (os.cpu_count() or 2) - 2)):
            busy.append(subprocess.Popen([sys.executable, "-c", "while True: pass"]))
    try:
        with contextlib.ExitStack() as stack:
            sandbox = stack.enter_context(Sandbox(os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox")))
            env = display_env(args.window, stack)
            host = os.path.join(args.build, "apps/kelo_host/kelo_host")
            command = (host, *host_args(args.window))
            if args.address_space:
                # prlimit runs the host in its own process: a player that runs away with
                # memory ends the soak at once instead of taking the machine.
                command = ("prlimit", f"--as={args.address_space}", "--", *command)
            e2e = stack.enter_context(EndToEnd(command[0], sandbox=sandbox, user_id=USER, host_args=command[1:],
                                               host_env=env))
            open_first_exercise(e2e, sandbox)
            pid = e2e.host.process.pid
            probe = Probe(e2e.host, interval_s=0.02)
            started = time.monotonic()
            first_minute_peak = None
            print(f"{'minute':>7} {'rss MiB':>8} {'anon':>6} {'files':>6} {'peak MiB':>9} {'threads':>8} "
                  f"{'longest ms':>11}", flush=True)
            while time.monotonic() - started < args.soak * 60:
                waits = probe.run(args.every)
                status = proc_status(pid)
                minute = (time.monotonic() - started) / 60
                if first_minute_peak is None and minute >= 1:
                    first_minute_peak = status["peak_mib"]
                print(f"{minute:>7.1f} {status['rss_mib']:>8.1f} {status['anon_mib']:>6.1f} "
                      f"{status['file_mib']:>6.1f} {status['peak_mib']:>9.1f} "
                      f"{status['threads']:>8} {max(waits):>11.1f}", flush=True)
            final = proc_status(pid)
            if first_minute_peak is not None:
                print(f"peak growth after the first minute: {final['peak_mib'] - first_minute_peak:.1f} MiB")
            print("routes at the end:", e2e.host.routes())
    finally:
        for process in busy:
            process.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--cases", default="none,now,300,3000,never")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--soak", type=float, help="minutes of exercises one after another")
    parser.add_argument("--every", type=float, default=30, help="seconds between soak samples")
    parser.add_argument("--busy", action="store_true", help="keep every core but two busy")
    parser.add_argument("--address-space", type=int, help="bytes of address space the host may map (prlimit)")
    parser.add_argument("--window", action="store_true", help="a real X window (Xvfb) instead of offscreen")
    args = parser.parse_args()
    if args.soak:
        soak(args)
    else:
        stalls(args)


if __name__ == "__main__":
    main()
