#!/usr/bin/env python3
"""What an exercise costs while it plays a phone-sized clip, against the floor.

A 720x1280, 30 fps H.264 clip (made here with ffmpeg, 8 s) stands in for the first
prescribed exercise's clip in a copy of the sandbox's media folder. Then, in turns, RUNS
times each, in a real X window (Xvfb, Mesa's software OpenGL: offscreen draws no video
frames), under `prlimit --as` (4 GiB):

  - kelo_host --automation --virtual-time: the prescriptions list, then a tap on the
    exercise; the page plays the clip in a loop (its count-down held by virtual time),
    with its recordings;
  - bench_floor_taps: a tap on the same exercise, whose page plays the same clip from the
    same sandbox in a loop through Qt Multimedia's MediaPlayer into a VideoOutput, on the
    same back end (GStreamer, Qt's default, which the module keeps).

For each: CPU seconds per second (user and system, /proc/PID/stat) over SECONDS of
playing, from WARMUP seconds after the tap, and the peak resident memory of the whole
process (VmHWM) at the end. Printed: medians and the module's ratio to the floor.

    bench/exercise_cost.py --build build-bench --runs 5
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kelo_automation import AutomationHost, Sandbox, VirtualDisplay  # noqa: E402

USER = "bench-exercise"
EXERCISE = "Doorway Chest Stretch"
CLIP = "exercises/doorway_chest_stretch.mp4"


def phone_media(source, folder):
    """The sandbox's media, with the exercise's clip replaced by a phone-sized one."""
    for directory, _, files in os.walk(source):
        relative = os.path.relpath(directory, source)
        os.makedirs(os.path.join(folder, relative), exist_ok=True)
        for name in files:
            if os.path.join(relative, name) != CLIP:
                os.symlink(os.path.join(directory, name), os.path.join(folder, relative, name))
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=720x1280:rate=30", "-t", "8", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                    "-movflags", "+faststart", os.path.join(folder, CLIP)], check=True)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


def measure(host, args):
    host.sleep(int(args.warmup * 1000))
    pid = host.process.pid
    cpu, started = cpu_seconds(pid), time.monotonic()
    host.sleep(int(args.seconds * 1000))
    cpu_per_second = (cpu_seconds(pid) - cpu) / (time.monotonic() - started)
    return cpu_per_second, peak_mib(pid)


def module_run(args, sandbox, environment):
    command = ["prlimit", f"--as={args.address_space}", "--",
               os.path.join(args.build, "apps/kelo_host/kelo_host"), "--virtual-time"]
    with AutomationHost(command, env=environment, default_timeout=60) as host:
        host.wait_event("first-frame")
        host.get_result(sandbox.payload("prescriptions", user_id=USER))
        host.wait_text(EXERCISE, timeout_ms=20000)
        host.tap_text(EXERCISE)
        host.wait_text("0:30", timeout_ms=20000)
        return measure(host, args)


def floor_run(args, sandbox, environment):
    command = ["prlimit", f"--as={args.address_space}", "--", os.path.join(args.build, "bench/bench_floor_taps"),
               "--sandbox", sandbox.url, "--user", USER]
    with AutomationHost(command, env=environment, default_timeout=60) as host:
        host.wait_event("first-frame")
        host.tap_text(EXERCISE)
        host.wait_text("0:30", timeout_ms=20000)
        return measure(host, args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build folder (a Release build for figures to quote)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--warmup", type=float, default=3)
    parser.add_argument("--address-space", type=int, default=4294967296)
    args = parser.parse_args()
    media_source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps", "kelo_sandbox", "media")

    with contextlib.ExitStack() as stack:
        folder = stack.enter_context(tempfile.TemporaryDirectory(prefix="kelo-phone-media-"))
        phone_media(media_source, folder)
        sandbox = stack.enter_context(Sandbox(os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox"),
                                              ["--media", folder]))
        sandbox.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
        display = stack.enter_context(VirtualDisplay())
        environment = display.environment()
        environment.setdefault("GST_REGISTRY", "/tmp/gst-registry.bin")
        samples = {"module": [], "floor": []}
        module_run(args, sandbox, environment)  # the file cache, the registry
        for _ in range(args.runs):
            samples["module"].append(module_run(args, sandbox, environment))
            samples["floor"].append(floor_run(args, sandbox, environment))

    print(f"runs: {args.runs} each, {args.seconds:.0f} s of a 720x1280 30 fps clip, Xvfb; medians "
          "(the module's ratio to the floor)")
    for label, index, unit in (("CPU per second", 0, "s"), ("peak memory", 1, "MiB")):
        module = statistics.median(run[index] for run in samples["module"])
        floor = statistics.median(run[index] for run in samples["floor"])
        print(f"{label:15s} module {module:7.3f} {unit:3s} floor {floor:7.3f} {unit:3s} ({module / floor:.2f})")
    for name in samples:
        print(f"  {name}: " + ", ".join(f"{cpu:.3f} s/s {peak:.1f} MiB" for cpu, peak in samples[name]))


if __name__ == "__main__":
    main()
