#!/usr/bin/env python3
"""Start-up of the module against three floors, and the time to its first list.

Programs of the build folder, started RUNS times each, interleaved so all see the same
machine load, offscreen:
  - bench_module_window: the module as an integrator embeds it (kelo::ModuleHost from
    libkelo_module.so in a host of nothing else);
  - bench_empty_window: an empty Qt Quick window (no QML engine);
  - bench_qml_window: the smallest QML app (an engine loading an empty Window);
  - bench_qml_window --text: the same window with one line of text, which sets up the
    font database as any screen with text does.
For each: the time from process start to its first frame ("event first-frame") and the
peak resident memory of the whole process (ru_maxrss from wait4). Printed: medians and the
module's ratio to each floor.

Then, against a sandbox started on a free port, the time from the host's "getResult"
(starting page "assessments"), sent as soon as the first frame is drawn, to the first
list drawn: kelo_host --automation is asked to answer at the end of the first frame that
shows a title of the list ("wait-drawn"), so the time includes making that frame, not
only the list's items. Also printed:
the time from the process's start to that list, which is what the user waits for when
the host opens the module on the list. The same for its floor, started in turns with the
host: bench_floor_list, the same list from the same answers in a bare QML program, asked
the same way; and the module's ratio to it.

    bench/startup.py --build build-bench
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kelo_automation import AutomationHost, Sandbox  # noqa: E402

FIRST_LIST_TITLE = "Lower Body Check"


def first_frame(command):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    started = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)
    drawn = None
    for line in process.stdout:
        if line.strip() == "event first-frame":
            drawn = time.monotonic() - started
            break
    try:
        process.stdin.write("quit\n")
        process.stdin.flush()
        process.stdin.close()
    except BrokenPipeError:
        pass
    process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if drawn is None:
        sys.exit(f"{command[0]} never drew a frame (exit {os.waitstatus_to_exitcode(status)})")
    return drawn * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB


def forget_file_cache(path):
    descriptor = os.open(path, os.O_RDONLY)
    try:
        os.fdatasync(descriptor)  # pages not yet written back would stay
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(descriptor)


def first_list(host_binary, sandbox, run):
    """Milliseconds from "getResult" to the list shown, and from the process's start."""
    payload = sandbox.payload("assessments", user_id=f"startup-{run}")
    launched = time.monotonic()
    with AutomationHost([host_binary, "--offscreen"], default_timeout=30) as host:
        host.wait_event("first-frame")
        started = time.monotonic()
        host.get_result(payload)
        host.wait_drawn(FIRST_LIST_TITLE, timeout_ms=20000)
        shown = time.monotonic()
        return (shown - started) * 1000.0, (shown - launched) * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build folder (a Release build for figures to quote)")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--size", default="390x844")
    args = parser.parse_args()

    def program(path):
        return [os.path.join(args.build, path), "--offscreen", "--size", args.size]

    programs = {
        "module": program("bench/bench_module_window"),
        "empty window": program("bench/bench_empty_window"),
        "QML app": program("bench/bench_qml_window"),
        "QML app + text": program("bench/bench_qml_window") + ["--text"],
    }
    # A library just written by the linker sits in the file cache in the pieces it was
    # written in, and the kernel maps a whole piece on a page fault: start-up would map
    # more of it than after any later read. Drop it, so the warm-up reads it as a host would.
    forget_file_cache(os.path.join(args.build, "src/kelo_module/libkelo_module.so"))
    for command in programs.values():
        first_frame(command)  # warm the file cache
    samples = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, command in programs.items():
            samples[name].append(first_frame(command))

    def median(name, index):
        return statistics.median(sample[index] for sample in samples[name])

    print(f"runs: {args.runs} each, window {args.size}, offscreen; medians (the module's ratio to each)")
    for label, index, unit in (("first frame", 0, "ms"), ("peak memory", 1, "MiB")):
        module = median("module", index)
        floors = "  ".join(f"{name} {median(name, index):6.1f} {unit} ({module / median(name, index):4.2f})"
                           for name in programs if name != "module")
        print(f"{label:12s} module {module:6.1f} {unit:3s}  {floors}")

    listers = {
        "module": os.path.join(args.build, "apps/kelo_host/kelo_host"),
        "floor": os.path.join(args.build, "bench/bench_floor_list"),
    }
    with Sandbox(os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox")) as sandbox:
        for binary in listers.values():
            first_list(binary, sandbox, "warm")
        runs = {name: [] for name in listers}
        for run in range(args.runs):
            for name, binary in listers.items():
                runs[name].append(first_list(binary, sandbox, f"{name}-{run}"))
    for index, label in ((0, "getResult"), (1, "process start")):
        medians = {}
        for name in listers:
            times = [sample[index] for sample in runs[name]]
            medians[name] = statistics.median(times)
            print(f"{label} to the assessments list, {name}: median {medians[name]:.1f} ms, "
                  f"min {min(times):.1f} ms, max {max(times):.1f} ms")
        print(f"{label} to the assessments list: the module is {medians['module'] / medians['floor']:.2f} "
              f"times the floor")


if __name__ == "__main__":
    main()
