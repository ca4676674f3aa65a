"""Runs a command, such as the screen tour, under bounds of its own, and exits with its
exit code:

    python3 tests/e2e/run_bounded.py [--address-space BYTES] [--window] -- COMMAND ...

--address-space caps the command's virtual address space (RLIMIT_AS), so a process that
runs away with memory fails at once instead of taking the machine down with it.
--window runs it on an X server of its own (Xvfb, on a display number the server picks
itself, so runs side by side never meet) with Qt on X11 and Mesa's software OpenGL, which
draw video frames where the offscreen platform shows empty boxes; the server ends with
the command.
"""

import argparse
import contextlib
import resource
import signal
import subprocess
import sys

from kelo_automation import VirtualDisplay, _die_with_parent


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1].strip())
    parser.add_argument("--address-space", type=int, default=None, metavar="BYTES")
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--screen", default="1280x1024x24", help="the X server's screen, WxHxDEPTH")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    def prepare():
        _die_with_parent()
        if args.address_space is not None:
            resource.setrlimit(resource.RLIMIT_AS, (args.address_space, args.address_space))

    with contextlib.ExitStack() as stack:
        env = None
        if args.window:
            env = stack.enter_context(VirtualDisplay(screen=args.screen)).environment()
        child = subprocess.Popen(command, env=env, preexec_fn=prepare)
        # A test runner's time-out or a ^C ends the command too, and then the server.
        for number in (signal.SIGTERM, signal.SIGINT):
            signal.signal(number, lambda received, frame: child.send_signal(received))
        code = child.wait()
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main())
