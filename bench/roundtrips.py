#!/usr/bin/env python3
"""Memory in use: ROUNDS round trips between the dashboard, a list and an exercise page.

kelo_host --automation runs the module against a sandbox started on a free port, for a
user whose answers give them prescriptions. One round, from the dashboard:
Assessments (the list) and back, then Prescriptions, the first exercise, back to the
list and back to the dashboard. After the first round and then every STEP rounds the
host's resident memory (VmRSS) and its peak so far (VmHWM) are read from /proc; printed
as a table, with the growth of the peak after the first round, and then which mappings
grew most in resident size from the first round to the last (libraries by file, the heap,
anonymous memory, the JavaScript heap).

kelo_host caps glibc's malloc arenas at 2 unless the environment sets a limit; run with
MALLOC_ARENA_MAX=16 (glibc's default on two cores) to see the growth without the cap.

    bench/roundtrips.py --build build-bench --rounds 200
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kelo_automation import EndToEnd  # noqa: E402

USER = "roundtrips"
EXERCISE = "Cat-Cow"


def memory(pid):
    """VmRSS and VmHWM of the process, in MiB."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                fields[name] = int(value.split()[0]) / 1024.0
    return fields["VmRSS"], fields["VmHWM"]


def resident_by_mapping(pid):
    """Resident KiB of the process by mapping: a file's name, or the kernel's label."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if fields[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(fields[1])
            elif not fields[0].endswith(":"):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
    return sizes


def one_round(host):
    host.tap_text("Assessments")
    host.wait_text("Lower Body Check")
    host.sleep(300)  # the page's entrance
    host.tap_name("Back")
    host.wait_text("Prescriptions")
    host.sleep(300)
    host.tap_text("Prescriptions")
    host.wait_text(EXERCISE)
    host.sleep(300)
    host.tap_text(EXERCISE)
    host.wait_text("PRESCRIPTION")
    host.sleep(300)
    host.tap_name("Back")
    host.wait_text(EXERCISE)
    host.sleep(300)
    host.tap_name("Back")
    host.wait_text("Assessments")
    host.sleep(300)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--step", type=int, default=25)
    args = parser.parse_args()

    host_binary = os.path.join(args.build, "apps/kelo_host/kelo_host")
    sandbox_binary = os.path.join(args.build, "apps/kelo_sandbox/kelo_sandbox")
    with EndToEnd(host_binary, sandbox_binary, user_id=USER,
                  host_args=("--offscreen", "--virtual-time")) as e2e:
        # The lower back answer the assessments flow sends: it prescribes the lower back set.
        e2e.sandbox.service("POST", "/api/v1/assessment_values",
                            [{"user_id": USER, "assessment_values": {"3": "2"}}])
        e2e.open("movement-health-dashboard")
        e2e.host.wait_text("Assessments")
        e2e.host.sleep(300)
        pid = e2e.host.process.pid
        print(f"{'round':>6} {'VmRSS MiB':>10} {'VmHWM MiB':>10}")
        first_peak = None
        for number in range(1, args.rounds + 1):
            one_round(e2e.host)
            if number == 1:
                first_mappings = resident_by_mapping(pid)
            if number == 1 or number % args.step == 0 or number == args.rounds:
                rss, peak = memory(pid)
                first_peak = first_peak or peak
                print(f"{number:6d} {rss:10.1f} {peak:10.1f}", flush=True)
        print(f"peak growth after the first round: {peak - first_peak:.1f} MiB over {args.rounds - 1} rounds")
        last_mappings = resident_by_mapping(pid)
        growth = sorted(((last_mappings.get(n, 0) - first_mappings.get(n, 0), n)
                         for n in set(first_mappings) | set(last_mappings)), reverse=True)
        print("resident growth from the first round to the last, largest first:")
        for kib, name in growth[:12]:
            print(f"  {kib / 1024.0:6.1f} MiB  {name}")


if __name__ == "__main__":
    main()
