#!/usr/bin/env python3
"""Start-up of `kelo_host --offscreen` against an empty Qt Quick window of the same size.

For each program, RUNS times (interleaved, so both see the same machine load):
  - time from process start to its first frame (the line "event first-frame"), and
  - peak resident memory of the whole process (ru_maxrss from wait4),
then prints the medians and the two ratios kelo_host / empty window.

    bench/startup.py --host build/apps/kelo_host/kelo_host --empty build/bench/bench_empty_window
"""

import argparse
import os
import statistics
import subprocess
import sys
import time


def measure(command):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    started = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)
    first_frame = None
    for line in process.stdout:
        if line.strip() == "event first-frame":
            first_frame = time.monotonic() - started
            break
    try:
        process.stdin.write("quit\n")
        process.stdin.flush()
        process.stdin.close()
    except BrokenPipeError:
        pass
    process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if first_frame is None:
        sys.exit(f"{command[0]} never drew a frame (exit {process.returncode})")
    return first_frame * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", required=True, help="kelo_host binary")
    parser.add_argument("--empty", required=True, help="bench_empty_window binary")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--size", default="390x844")
    args = parser.parse_args()

    host_cmd = [args.host, "--offscreen", "--automation", "--size", args.size]
    empty_cmd = [args.empty, "--offscreen", "--size", args.size]
    measure(host_cmd), measure(empty_cmd)  # warm the file cache
    host, empty = [], []
    for _ in range(args.runs):
        host.append(measure(host_cmd))
        empty.append(measure(empty_cmd))

    def med(samples, index):
        return statistics.median(s[index] for s in samples)

    h_ms, h_mib, e_ms, e_mib = med(host, 0), med(host, 1), med(empty, 0), med(empty, 1)
    print(f"runs: {args.runs} each, window {args.size}, offscreen; medians")
    print(f"first frame   kelo_host {h_ms:7.1f} ms   empty window {e_ms:7.1f} ms   ratio {h_ms / e_ms:5.2f}")
    print(f"peak memory   kelo_host {h_mib:7.1f} MiB  empty window {e_mib:7.1f} MiB  ratio {h_mib / e_mib:5.2f}")


if __name__ == "__main__":
    main()
