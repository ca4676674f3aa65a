#!/usr/bin/env python3
"""Writes src/kelo_module/startup_order.ld: the library's start-up code, placed together.

The kernel maps a library's code in pieces of 16 pages around each page a process
touches. Left to the linker, the few hundred functions the splash runs lie all over the
3.5 MiB of code, and nearly all of it becomes resident. This script runs
bench_module_window under callgrind, takes the functions of libkelo_module.so that ran up
to the first frame and then those that ran on to the exit, and writes a linker script
that puts their sections (-ffunction-sections) first, in that order, before the rest of
.text.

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


def profile(program, folder):
    """Callgrind output files of one run, in FOLDER: up to the first frame, then the rest."""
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


def functions(profiles, library):
    """Mangled names of the library's functions that ran, profile by profile. Callgrind
    does not always tell which object a function is in (once the library is ordered it
    files some under "???"), so the library's own symbol table decides."""
    symbols = subprocess.run(["nm", "--defined-only", library], check=True, capture_output=True,
                             text=True).stdout
    defined = {fields[2] for fields in (line.split() for line in symbols.splitlines())
               if len(fields) == 3 and fields[1] in "tTwW"}
    names = {}
    for path in profiles:
        ran = set()
        with open(path) as data:
            for line in data:
                if line.startswith("fn="):
                    # Callgrind marks a function's recursion depth as 'N.
                    ran.add(re.sub(r"'\d+$", "", line[3:].strip()))
        # Sorted within a profile: callgrind's own order changes from run to run.
        names.update(dict.fromkeys(sorted(ran & defined)))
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

    library = os.path.join(args.build, "src", "kelo_module", LIBRARY)
    with tempfile.TemporaryDirectory(prefix="startup-order-") as folder:
        names = functions(profile(os.path.join(args.build, "bench", "bench_module_window"), folder), library)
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
