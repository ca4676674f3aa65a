"""Driving `kelo_host --automation` from Python (standard library only).

    with AutomationHost([host_binary, "--offscreen"]) as host:
        host.expect_ok('send getResult {"startingPage": "assessments"}')
        assert host.json("routes") == ["assessments"]
        host.expect_ok("tap-name Close")
        host.wait_event("closed")

Every command gets exactly one reply line; lines starting with "event " arrive at any
time and are kept apart, in order, for wait_event.
"""

import json
import os
import queue
import subprocess
import threading
import time


class AutomationError(AssertionError):
    pass


class AutomationHost:
    def __init__(self, command, env=None, default_timeout=15.0, stderr=None):
        self.command = list(command)
        if "--automation" not in self.command:
            self.command.append("--automation")
        self.env = dict(os.environ if env is None else env)
        self.env.setdefault("QT_QPA_PLATFORM", "offscreen")
        self.default_timeout = default_timeout
        self.stderr = stderr if stderr is not None else subprocess.DEVNULL
        self.events = []
        self._replies = queue.Queue()
        self._event_arrived = threading.Condition()
        self._closed = False
        self.process = None
        self.started_at = None

    # Process lifetime -------------------------------------------------------------
    def start(self):
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(
            self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
            env=self.env, text=True, encoding="utf-8", errors="replace", bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self, timeout=10.0):
        """Sends quit if the host still runs, then waits for it; returns its exit code."""
        if self.process is None:
            return None
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.stdin.close()
            except (BrokenPipeError, ValueError):
                pass
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line.startswith("event "):
                with self._event_arrived:
                    self.events.append((time.monotonic(), line[len("event "):]))
                    self._event_arrived.notify_all()
            else:
                self._replies.put(line)
        with self._event_arrived:
            self._closed = True
            self._event_arrived.notify_all()
        self._replies.put(None)

    # Commands ---------------------------------------------------------------------
    def command_line(self, line, timeout=None):
        """Sends one command and returns its reply line."""
        if "\n" in line:
            raise ValueError("one command per line")
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        try:
            reply = self._replies.get(timeout=timeout or self.default_timeout)
        except queue.Empty:
            raise AutomationError(f"no reply to {line!r} within {timeout or self.default_timeout} s")
        if reply is None:
            raise AutomationError(f"the host exited before replying to {line!r}")
        return reply

    def expect_ok(self, line, timeout=None):
        reply = self.command_line(line, timeout)
        if reply != "ok" and not reply.startswith("ok "):
            raise AutomationError(f"{line!r} answered {reply!r}")
        return reply[3:] if reply.startswith("ok ") else ""

    def json(self, line, timeout=None):
        """For commands that answer `ok <JSON>`: texts, routes."""
        return json.loads(self.expect_ok(line, timeout))

    def send(self, method, argument, timeout=None):
        """Sends a method call; the argument may be any JSON value or a text."""
        text = argument if isinstance(argument, str) else json.dumps(argument)
        return self.command_line(f"send {method} {text}", timeout)

    def wait_text(self, text, timeout_ms=5000):
        reply = self.command_line(f"wait-text {timeout_ms} {text}", timeout=timeout_ms / 1000 + 10)
        if reply != "ok":
            raise AutomationError(f"{text!r} did not show ({reply}); shown: {self.json('texts')}")

    # Events -----------------------------------------------------------------------
    def wait_event(self, prefix, timeout=None, after=0):
        """The first event starting with prefix (from index `after` on), waiting for it."""
        deadline = time.monotonic() + (timeout or self.default_timeout)
        with self._event_arrived:
            while True:
                for index in range(after, len(self.events)):
                    if self.events[index][1].startswith(prefix):
                        return self.events[index][1]
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self._closed:
                    raise AutomationError(f"no event {prefix!r}; events so far: {[e for _, e in self.events]}")
                self._event_arrived.wait(remaining)

    def event_time(self, prefix, timeout=None):
        """Seconds from start to the first event with this prefix."""
        self.wait_event(prefix, timeout)
        with self._event_arrived:
            for at, text in self.events:
                if text.startswith(prefix):
                    return at - self.started_at
        raise AutomationError(prefix)
