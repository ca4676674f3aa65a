#!/usr/bin/env python3
"""Writes src/kelo_module/startup_order.ld: the library's start-up code, placed together.

The kernel maps a library's code in pieces of 16 pages around each page a process
touches. Left to the linker, the few hundred functions the splash runs lie all over the
3.5 MiB of code, and nearly all of it becomes resident. This script runs
bench_module_window under callgrind, takes the functions of libkelo_module.so in the
order they first ran, up to the first frame and then on to the exit, and writes a linker
script that puts their sections (-ffunction-sections) first, before the rest of .text.

Run it on a Release build after a change to what start-up runs, and commit the result;
names that no longer exist match nothing and cost nothing. Needs valgrind.

    bench/startup_order.py --build build-bench
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

LIBRARY = "libkelo_module.so"
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "kelo_module", "startup_order.ld")


def profile(program):
    """Callgrind output files of one run: up to the first frame, then the rest."""
    folder = tempfile.mkdtemp(prefix="startup-order-")
    output = os.path.join(folder, "callgrind.out")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                                f"--callgrind-out-file={output}", program, "--offscreen"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env, text=True)
    for line in process.stdout:
        if line.strip() == "event first-frame":
            subprocess.run(["callgrind_control", "--dump=first-frame", str(process.pid)], check=True,
                           capture_output=True)
            break
    else:
        sys.exit(f"{program} never drew a frame")
    process.stdin.write("quit\n")
    process.stdin.close()
    process.stdout.read()
    process.wait()
    return [f"{output}.1", output]


def functions(profiles):
    """Mangled names of the library's functions, in the order they first ran."""
    names = {}
    for path in profiles:
        current_object = ""
        with open(path) as data:
            for line in data:
                if line.startswith("ob="):
                    current_object = line[3:].strip()
                elif line.startswith("fn=") and LIBRARY in current_object:
                    # Callgrind marks a function's recursion depth as 'N.
                    name = re.sub(r"'\d+$", "", line[3:].strip())
                    if re.fullmatch(r"[A-Za-z0-9_.$]+", name):
                        names.setdefault(name)
    return list(names)


def sections(name):
    """The sections that hold a function: GCC emits complete-object constructors and
    destructors (C1, D1) as aliases in the section of the base-object ones (C2, D2)."""
    yield f".text.{name}"
    for complete, base in ((r"C1(?=[EI])", "C2"), (r"D1(?=Ev)", "D2")):
        alias = re.sub(complete, base, name, count=1)
        if alias != name:
            yield f".text.{alias}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="a Release build folder")
    args = parser.parse_args()

    names = functions(profile(os.path.join(args.build, "bench", "bench_module_window")))
    # Static initialisers are in .text.startup; the rest are only what GCC named uniquely.
    placed = dict.fromkeys(section for name in names if not name.startswith("_GLOBAL__sub_I")
                           for section in sections(name))
    with open(SCRIPT, "w") as script:
        script.write("/* Written by bench/startup_order.py: the code the splash runs, first, so that a\n"
                     "   start maps little of the library. Added to the default linker script. */\n")
        script.write("SECTIONS\n{\n  .text.kelo_startup :\n  {\n    *(.text.startup .text.startup.*)\n")
        script.writelines(f"    *({section})\n" for section in placed)
        script.write("  }\n}\nINSERT BEFORE .text;\n")
    print(f"{len(names)} functions, {len(placed)} sections: {os.path.relpath(SCRIPT)}")


if __name__ == "__main__":
    main()
