"""The reference host's accessibility tree, read the way a screen reader reads it: over
AT-SPI, from outside the host's process.

    with AccessibleEndToEnd(host_binary, sandbox=sandbox, host_args=("--virtual-time",)) as run:
        run.e2e.open("prescriptions")
        back = run.tree.wait_find(role="push button", name="Back")
        run.tree.press(back)
        title = run.tree.wait_find(role="heading")

The host draws in a window on an X server of the test's own (VirtualDisplay): Qt's
offscreen platform has no accessibility bridge. It runs on a private D-Bus session bus
with Debian's at-spi2-core bus launcher on it and Qt's accessibility forced on. The tree
is read by atspi_client.py under an interpreter with Debian's python3-pyatspi (the test
runner's own may be another Python without it).

Nodes are Accessible objects: role (AT-SPI role name: "push button", "static text",
"heading", "dialog", "frame"...), name, description, states (a set among "showing",
"visible", "focused", "focusable", "enabled", "sensitive", "checked", "modal"), extents
(x, y, width, height in the window), actions and path (child indices from the
application), and in a tree their children. Every read is of the tree as it is then:
the client keeps no cache.
"""

import contextlib
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from kelo_automation import AutomationError, EndToEnd, VirtualDisplay, _die_with_parent, _end_process

HERE = os.path.dirname(os.path.abspath(__file__))
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Accessible:
    def __init__(self, node):
        self.path = list(node["path"])
        self.role = node["role"]
        self.name = node["name"]
        self.description = node["description"]
        self.states = frozenset(node["states"])
        self.extents = tuple(node["extents"]) if node.get("extents") else None
        self.actions = list(node["actions"])
        self.children = [Accessible(child) for child in node.get("children", [])]

    @property
    def showing(self):
        return "showing" in self.states

    def walk(self):
        """This node and all below it, in tree order (the order a screen reader reads)."""
        yield self
        for child in self.children:
            yield from child.walk()

    def find_all(self, role=None, name=None, showing=None):
        """The nodes at and below this one of that role and name; `showing` True or False
        keeps only those that are, or are not, showing."""
        return [node for node in self.walk()
                if (role is None or node.role == role) and (name is None or node.name == name)
                and (showing is None or node.showing == showing)]

    def exposed(self):
        """What a screen reader offers: the nodes showing, with every ancestor showing."""
        if not self.showing:
            return []
        nodes = [self]
        for child in self.children:
            nodes.extend(child.exposed())
        return nodes

    def dump(self, depth=0):
        """The tree as indented lines, for failure messages."""
        states = ",".join(sorted(self.states))
        lines = ["  " * depth + f"[{self.role}] {self.name!r} {{{states}}} {self.extents}"]
        for child in self.children:
            lines.append(child.dump(depth + 1))
        return "\n".join(lines)

    def __repr__(self):
        return f"<{self.role} {self.name!r} at {self.path}>"


def pyatspi_python():
    """An interpreter with pyatspi: this one, or the system's, where Debian's
    python3-pyatspi installs it."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    raise AutomationError("no python3 with pyatspi (Debian's python3-pyatspi) to read the accessibility tree")


class AccessibilityBus:
    """A private D-Bus session bus with the AT-SPI bus launcher on it, and a reader of the
    accessibility trees on it. A process started with environment() exposes its tree
    there; tree(pid) reads that process's."""

    def __init__(self, start_timeout=15.0):
        self.start_timeout = start_timeout
        self._processes = []
        self.address = None
        self._client = None
        self._replies = queue.Queue()
        self._runtime = None

    def _start(self, command, **options):
        process = subprocess.Popen(command, stdin=options.pop("stdin", subprocess.DEVNULL),
                                   stdout=options.pop("stdout", subprocess.DEVNULL),
                                   stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent, **options)
        self._processes.append(process)
        return process

    def start(self):
        daemon = shutil.which("dbus-daemon")
        if daemon is None:
            raise AutomationError("dbus-daemon is missing (Debian's dbus-daemon)")
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise AutomationError(f"{BUS_LAUNCHER} is missing (Debian's at-spi2-core)")
        try:
            bus = self._start([daemon, "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True)
            self.address = bus.stdout.readline().strip()
            if not self.address:
                raise AutomationError("the session bus did not start")
            # The launcher and the reader find the accessibility bus through the session
            # bus alone, never through an X display or a bus of the machine's.
            quiet = self.environment(dict(os.environ))
            quiet.pop("DISPLAY", None)
            # The launcher puts the accessibility bus's socket in the runtime directory
            # under a fixed name; launchers of tests side by side must not share one.
            self._runtime = tempfile.TemporaryDirectory(prefix="kelo-atspi-")
            quiet["XDG_RUNTIME_DIR"] = self._runtime.name
            self._start([BUS_LAUNCHER, "--launch-immediately"], env=quiet)
            self._client = self._start([pyatspi_python(), os.path.join(HERE, "atspi_client.py"),
                                        "--wait", str(self.start_timeout)],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                                       env=quiet)
            threading.Thread(target=self._read, daemon=True).start()
            ready = self._replies.get(timeout=self.start_timeout + 5)
            if ready != {"ok": True, "ready": True}:
                raise AutomationError(f"the accessibility bus did not come up: {ready}")
        except queue.Empty:
            self.stop()
            raise AutomationError("the accessibility reader did not start")
        except BaseException:
            self.stop()
            raise
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        # The reader, the launcher (which ends the accessibility bus it started), the bus.
        for process in reversed(self._processes):
            if process is self._client:
                _end_process(process, 5, process.stdin.close)
            else:
                _end_process(process, 5, process.terminate)
            for stream in (process.stdin, process.stdout):
                if stream is not None:
                    with contextlib.suppress(OSError):
                        stream.close()
        self._processes = []
        if self._runtime is not None:
            self._runtime.cleanup()
            self._runtime = None

    def environment(self, base=None):
        """An environment whose Qt applications expose their accessibility tree here."""
        env = dict(os.environ if base is None else base)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update({"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        return env

    def _read(self):
        for line in self._client.stdout:
            self._replies.put(json.loads(line))
        self._replies.put(None)

    def request(self, request, timeout=30.0):
        try:
            self._client.stdin.write(json.dumps(request) + "\n")
            self._client.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise AutomationError("the accessibility reader has exited")
        try:
            reply = self._replies.get(timeout=timeout)
        except queue.Empty:
            raise AutomationError(f"the accessibility reader did not answer {request} within {timeout} s")
        if reply is None:
            raise AutomationError(f"the accessibility reader exited on {request}")
        return reply

    def tree(self, pid):
        return AccessibleTree(self, pid)


class AccessibleTree:
    """One application's accessibility tree. Reads fail with AutomationError; the waits
    poll, bounded, until what they look for shows."""

    def __init__(self, bus, pid):
        self._bus = bus
        self.pid = pid

    def _ask(self, op, **arguments):
        reply = self._bus.request({"op": op, "pid": self.pid, **arguments})
        if not reply["ok"]:
            raise AutomationError(f"{op} {arguments}: {reply['error']}")
        return reply

    def root(self):
        """The application and everything below it."""
        return Accessible(self._ask("tree")["tree"])

    def find(self, role=None, name=None, showing=True):
        """The nodes of that role and name (either may be None for any), in tree order;
        with showing, only those showing."""
        return [Accessible(node) for node in self._ask("find", role=role, name=name, showing=showing)["found"]]

    def children(self, node):
        """The node's children (without theirs)."""
        return [Accessible(child) for child in self._ask("children", path=node.path)["children"]]

    def press(self, node, action=None):
        """Does the action of that name ("Press", "Toggle"...) on the node, or its first;
        returns the action's name."""
        return self._ask("action", path=node.path, action=action)["action"]

    def wait(self, condition, what, timeout=10.0):
        """Polls root() until condition(root) answers something true, and returns that."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            try:
                last = self.root()
                result = condition(last)
                if result:
                    return result
            except AutomationError:
                # The application not registered yet, or a node gone while it was read.
                pass
            if time.monotonic() >= deadline:
                shown = last.dump() if last is not None else "no tree"
                raise AutomationError(f"{what} within {timeout} s; the tree:\n{shown}")
            time.sleep(0.1)

    def wait_find(self, role=None, name=None, timeout=10.0):
        """The first showing node of that role and name, waiting for one to show."""
        return self.wait(lambda root: next(iter(root.find_all(role, name, showing=True)), None),
                         f"no showing [{role}] {name!r}", timeout)

    def wait_gone(self, role=None, name=None, timeout=10.0):
        """Waits until no node of that role and name is showing; returns the tree."""
        return self.wait(lambda root: root if not root.find_all(role, name, showing=True) else None,
                         f"[{role}] {name!r} still showing", timeout)


class AccessibleEndToEnd:
    """EndToEnd (sandbox and host) with the host in a window of its own display, exposing
    its accessibility tree on a private bus: `e2e`, `host` and `tree`."""

    def __init__(self, host_binary, host_args=("--virtual-time",), **end_to_end):
        if "--offscreen" in host_args:
            raise ValueError("offscreen, Qt exposes no accessibility tree")
        self._stack = contextlib.ExitStack()
        self._host_binary = host_binary
        self._host_args = tuple(host_args)
        self._end_to_end = end_to_end
        self.e2e = self.host = self.tree = self.bus = None

    def start(self):
        try:
            display = self._stack.enter_context(VirtualDisplay())
            self.bus = self._stack.enter_context(AccessibilityBus())
            self.e2e = self._stack.enter_context(
                EndToEnd(self._host_binary, host_args=self._host_args,
                         host_env=self.bus.environment(display.environment()), **self._end_to_end))
            self.host = self.e2e.host
            self.tree = self.bus.tree(self.host.process.pid)
            self.tree.wait(lambda root: root.role == "application", "the host never registered")
        except BaseException:
            self._stack.close()
            raise
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self._stack.close()
