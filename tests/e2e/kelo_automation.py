"""Driving `kelo_host --automation` and the `kelo_sandbox` service from Python (standard
library only).

    with AutomationHost([host_binary, "--offscreen"]) as host:
        host.expect_ok('send getResult {"startingPage": "assessments"}')
        assert host.routes() == ["assessments"]
        host.tap_name("Close")
        host.wait_event("closed")

    with EndToEnd(host_binary, sandbox_binary) as e2e:
        e2e.open("assessments")
        e2e.host.wait_routes(["assessments"])
        first = e2e.sandbox.wait_for_request()
        assert first["path"] == "/api/v1/assessments"

Every command gets exactly one reply line; lines starting with "event " arrive at any
time and are kept apart, in order, for wait_event.
"""

import contextlib
import json
import os
import queue
import select
import signal
import ssl
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

SANDBOX_API_KEY = "kelo-sandbox-key"
PLACEHOLDER_TEXT = "This screen is on its way."


class AutomationError(AssertionError):
    pass


def _die_with_parent():
    """Children of a test run are ended by the kernel if the run itself is killed, so a
    crashed or timed-out test never leaves a host or a sandbox behind."""
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        pr_set_pdeathsig = 1
        libc.prctl(pr_set_pdeathsig, signal.SIGTERM)
    except (OSError, AttributeError):
        pass


def _end_process(process, timeout, polite):
    """Runs `polite` (which may fail when the process is already gone), then waits,
    escalating to SIGTERM and SIGKILL; returns the exit code."""
    if process.poll() is None:
        with contextlib.suppress(BrokenPipeError, ValueError, OSError):
            polite()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.terminate()
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return process.returncode


def _command_text(text):
    # The protocol reads `\n` in a text as a line break; a real one would end the command.
    return text.replace("\n", "\\n")


class AutomationHost:
    def __init__(self, command, env=None, default_timeout=15.0, stderr=None):
        self.command = list(command)
        if "--automation" not in self.command:
            self.command.append("--automation")
        self.env = dict(os.environ if env is None else env)
        self.env.setdefault("QT_QPA_PLATFORM", "offscreen")
        # Each host gets caches of its own: hosts of parallel tests would otherwise share one
        # disk cache, and a sandbox on a reused port would meet another run's entries.
        self._cache = None
        if env is None or "XDG_CACHE_HOME" not in env:
            self._cache = tempfile.TemporaryDirectory(prefix="kelo-host-cache-")
            self.env["XDG_CACHE_HOME"] = self._cache.name
        self.default_timeout = default_timeout
        self.stderr = stderr if stderr is not None else subprocess.DEVNULL
        self.events = []
        # Every line the host printed on stdout, replies and events alike.
        self.transcript = []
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
            env=self.env, text=True, encoding="utf-8", errors="replace", bufsize=1,
            preexec_fn=_die_with_parent)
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

        def quit_and_close_input():
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.stdin.close()
        code = _end_process(self.process, timeout, quit_and_close_input)
        if self._cache is not None:
            self._cache.cleanup()
            self._cache = None
        return code

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            self.transcript.append(line)
            if line.startswith("event "):
                with self._event_arrived:
                    self.events.append((time.monotonic(), line[len("event "):]))
                    self._event_arrived.notify_all()
            else:
                self._replies.put(line)
        self.process.stdout.close()
        with self._event_arrived:
            self._closed = True
            self._event_arrived.notify_all()
        self._replies.put(None)

    # Commands ---------------------------------------------------------------------
    def command_line(self, line, timeout=None):
        """Sends one command and returns its reply line."""
        if "\n" in line:
            raise ValueError("one command per line")
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise AutomationError(f"the host has exited; cannot send {line!r}")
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
        """Sends a method call and returns the reply line; the argument may be any JSON
        value or a text."""
        text = argument if isinstance(argument, str) else json.dumps(argument)
        return self.command_line(f"send {method} {text}", timeout)

    def get_result(self, payload, timeout=None):
        """Configures the module; fails unless the module accepted the payload."""
        reply = self.send("getResult", payload, timeout)
        if reply != "ok":
            raise AutomationError(f"getResult answered {reply!r}")

    def wait_text(self, text, timeout_ms=5000):
        reply = self.command_line(f"wait-text {timeout_ms} {_command_text(text)}",
                                  timeout=timeout_ms / 1000 + 10)
        if reply != "ok":
            raise AutomationError(f"{text!r} did not show ({reply}); shown: {self.texts()}")

    def wait_name(self, name, timeout_ms=5000):
        """Waits for the control of this accessible name to show."""
        reply = self.command_line(f"wait-name {timeout_ms} {_command_text(name)}",
                                  timeout=timeout_ms / 1000 + 10)
        if reply != "ok":
            raise AutomationError(f"no control {name!r} showed ({reply}); shown: {self.texts()}")

    def wait_drawn(self, text, timeout_ms=5000):
        """Returns at the end of the first frame drawn from now on that shows the text."""
        reply = self.command_line(f"wait-drawn {timeout_ms} {_command_text(text)}",
                                  timeout=timeout_ms / 1000 + 10)
        if reply != "ok":
            raise AutomationError(f"{text!r} was not drawn ({reply}); shown: {self.texts()}")

    def _tap(self, command, target, timeout=5.0):
        """Taps once the target is shown: a control can be out of sight for a moment, as
        one at the right edge of a page still sliding in, which the stack clips."""
        deadline = time.monotonic() + timeout
        while True:
            reply = self.command_line(f"{command} {_command_text(target)}")
            if reply != "not-found" or time.monotonic() >= deadline:
                break
            time.sleep(0.02)
        if reply != "ok":
            raise AutomationError(f"{command} {target!r} answered {reply!r}; shown: {self.texts()}")

    def tap_text(self, text):
        self._tap("tap-text", text)

    def tap_name(self, name):
        self._tap("tap-name", name)

    def double_tap_text(self, text):
        self._tap("double-tap-text", text)

    def double_tap_name(self, name):
        self._tap("double-tap-name", name)

    def drag_slider(self, index, value):
        reply = self.command_line(f"drag-slider {int(index)} {value}")
        if reply != "ok":
            raise AutomationError(f"drag-slider {index} {value} answered {reply!r}")

    def swipe(self, x, y, to_x, to_y):
        """A finger's drag across the window, as one that scrolls a list."""
        self.expect_ok(f"swipe {int(x)} {int(y)} {int(to_x)} {int(to_y)}")

    def swipe_to_text(self, text, up=True):
        """Swipes up (to what lies below) or down until the text shows."""
        reply = self.command_line(f"swipe-to-text {'up' if up else 'down'} {_command_text(text)}")
        if reply != "ok":
            raise AutomationError(f"{text!r} never came into sight ({reply}); shown: {self.texts()}")

    def _rect(self, command, target):
        reply = self.command_line(f"{command} {_command_text(target)}")
        if reply == "not-found":
            raise AutomationError(f"{command} {target!r}: not shown; shown: {self.texts()}")
        if not reply.startswith("ok "):
            raise AutomationError(f"{command} {target!r} answered {reply!r}")
        return json.loads(reply[3:])

    def rect_text(self, text):
        """Where the item showing this text is shown, less what is clipped away:
        {"x", "y", "width", "height"} in window coordinates."""
        return self._rect("rect-text", text)

    def rect_name(self, name):
        """As rect_text, for the control with this accessible name."""
        return self._rect("rect-name", name)

    def texts(self):
        return self.json("texts")

    def routes(self):
        return self.json("routes")

    def videos(self):
        """Where the visible clips draw their pictures: {"x", "y", "width", "height"} in
        window coordinates, in reading order."""
        return self.json("videos")

    def wait_routes(self, expected, timeout=5.0):
        """Polls the route stack until it equals `expected`; the root rebuilds on a later
        turn of the host's event loop than the one that took the configuration."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.routes()
            if shown == list(expected):
                return shown
            if time.monotonic() >= deadline:
                raise AutomationError(f"routes are {shown}, expected {list(expected)}")
            time.sleep(0.05)

    KEYS = ("Tab", "Backtab", "Space", "Return", "Enter", "Escape", "Left", "Right", "Up", "Down")

    def key(self, name):
        """Presses and releases a key as a keyboard would: Escape is the back action, Tab
        and Backtab move the focus on."""
        if name not in self.KEYS:
            raise ValueError(name)
        self.expect_ok(f"key {name}")

    def focus(self):
        """The item with active focus, {"name", "rect"} (name "" for an item with no
        accessible name or text), or None."""
        return self.json("focus")

    def wait_focus(self, name, keys=(), timeout=5.0):
        """Presses the keys in turn (as many as it takes, at most len(keys)) until the item
        named `name` has the focus; polls, bounded, when there are none. Returns the focus."""
        keys = list(keys)
        deadline = time.monotonic() + timeout
        while True:
            focus = self.focus()
            if focus is not None and focus["name"] == name:
                return focus
            if keys:
                self.key(keys.pop(0))
            elif time.monotonic() >= deadline:
                raise AutomationError(f"{name!r} never took the focus; it is on {focus}")
            else:
                time.sleep(0.02)

    def touch_areas(self):
        """Every control shown: {"name", "role", "drawn", "shown", "press"}, each rectangle
        {"x", "y", "width", "height"} in window coordinates; "press" is where presses reach
        the control (None when nothing takes them), "shown" the part of "drawn" not clipped
        away."""
        return self.json("touch-areas")

    def shows_placeholder(self):
        """True while the top route is drawn by the stand-in for a screen not built yet."""
        return PLACEHOLDER_TEXT in self.texts()

    def screenshot(self, path):
        self.expect_ok(f"screenshot {path}", timeout=30)

    def sleep(self, ms):
        self.expect_ok(f"sleep {int(ms)}", timeout=ms / 1000 + 10)

    def advance(self, ms):
        """Moves the module's virtual clock (a host started with --virtual-time) by `ms`;
        returns once the module has handled the timers that fell due."""
        self.expect_ok(f"advance {int(ms)}", timeout=30)

    def advance_until_text(self, text, step_ms=1000, timeout_s=20.0):
        """Moves virtual time a step at a time until `text` shows: for count-downs that
        only start once real work (opening and decoding a clip) has finished."""
        reply = self.command_line(f"advance-until-text {step_ms} {int(timeout_s * 1000)} {_command_text(text)}",
                                  timeout=timeout_s + 10)
        if reply != "ok":
            raise AutomationError(f"{text!r} never showed ({reply}); shown: {self.texts()}")

    def back(self):
        """The platform back action, as a host's back button or the Escape key gives it."""
        self.expect_ok("back")

    def lifecycle(self, state):
        if state not in ("paused", "resumed"):
            raise ValueError(state)
        self.expect_ok(f"lifecycle {state}")

    def quit(self, timeout=10.0):
        """Asks the host to exit and returns its exit code."""
        self.expect_ok("quit")
        self.process.wait(timeout)
        return self.process.returncode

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


class VirtualDisplay:
    """An X server of its own (Xvfb), for a host that must draw in a real window: offscreen,
    Qt Quick has no video path and clips show as empty boxes. The server picks a free
    display number itself (-displayfd), so tests running side by side never meet on one.

        with VirtualDisplay() as display:
            AutomationHost([host_binary], env=display.environment())
    """

    def __init__(self, screen="1280x1024x24", start_timeout=15.0, stderr=None):
        self.screen = screen
        self.start_timeout = start_timeout
        self.stderr = stderr if stderr is not None else subprocess.DEVNULL
        self.process = None
        self.display = None

    def start(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr,
                pass_fds=(write_end,), preexec_fn=_die_with_parent)
        except FileNotFoundError:
            os.close(read_end)
            os.close(write_end)
            raise AutomationError("Xvfb is not installed (scripts/setup installs it)")
        os.close(write_end)
        # The server writes its display number once it accepts clients.
        answer = b""
        deadline = time.monotonic() + self.start_timeout
        try:
            while not answer.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise AutomationError(f"Xvfb did not start within {self.start_timeout} s")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise AutomationError(f"Xvfb exited with {self.process.wait()} before it took a display")
                answer += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":" + answer.decode().strip()
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self, timeout=10.0):
        if self.process is None:
            return None
        return _end_process(self.process, timeout, self.process.terminate)

    def environment(self, base=None):
        """The environment of a process drawing on this display through X11 with Mesa's
        software OpenGL, which, unlike the offscreen platform, draws video frames."""
        env = dict(os.environ if base is None else base)
        env.pop("WAYLAND_DISPLAY", None)
        # A cache named here would be shared with every other host; without one,
        # AutomationHost gives each host a cache of its own.
        env.pop("XDG_CACHE_HOME", None)
        env.update({"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb", "LIBGL_ALWAYS_SOFTWARE": "1"})
        return env


class Sandbox:
    """The sandbox REST service on a free port of 127.0.0.1, and its test hooks."""

    def __init__(self, binary, args=(), start_timeout=15.0, stderr=None, ca_file=None):
        """ca_file: the authority the test trusts for a sandbox serving https."""
        self.command = [binary, "--port", "0", *args]
        self.start_timeout = start_timeout
        self.stderr = stderr if stderr is not None else subprocess.DEVNULL
        self.process = None
        self.url = None
        # Every line the sandbox printed on stdout.
        self.transcript = []
        # The sandbox is local; a proxy from the environment must not come between.
        handlers = [urllib.request.ProxyHandler({})]
        if ca_file is not None:
            handlers.append(urllib.request.HTTPSHandler(context=ssl.create_default_context(cafile=ca_file)))
        self._opener = urllib.request.build_opener(*handlers)

    def start(self):
        self.process = subprocess.Popen(
            self.command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.stderr,
            text=True, encoding="utf-8", errors="replace", bufsize=1, preexec_fn=_die_with_parent)
        lines = queue.Queue()

        def read():
            for line in self.process.stdout:
                self.transcript.append(line.rstrip("\n"))
                lines.put(line.rstrip("\n"))
            self.process.stdout.close()
            lines.put(None)
        threading.Thread(target=read, daemon=True).start()

        deadline = time.monotonic() + self.start_timeout
        try:
            while self.url is None:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
                if line is None:
                    raise AutomationError(f"the sandbox exited with {self.process.wait()} before listening")
                if line.startswith("listening "):
                    self.url = line[len("listening "):].strip()
        except queue.Empty:
            self.stop()
            raise AutomationError(f"the sandbox did not listen within {self.start_timeout} s")
        except BaseException:
            self.stop()
            raise
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self, timeout=10.0):
        if self.process is None:
            return None
        return _end_process(self.process, timeout, self.process.terminate)

    # Test hooks -------------------------------------------------------------------
    def hook(self, method, path):
        request = urllib.request.Request(self.url + path, method=method)
        try:
            with self._opener.open(request, timeout=10) as answer:
                body = answer.read()
        except urllib.error.URLError as error:
            raise AutomationError(f"{method} {path} on the sandbox failed: {error}")
        return json.loads(body) if body else None

    def service(self, method, path, body=None):
        """Calls the service itself with the key, as the module would (for a test's own set-up,
        such as answers that prescribe exercises); returns the decoded answer."""
        request = urllib.request.Request(
            self.url + path, method=method, data=None if body is None else json.dumps(body).encode(),
            headers={"Authorization": "Apikey " + SANDBOX_API_KEY, "Content-Type": "application/json"})
        try:
            with self._opener.open(request, timeout=10) as answer:
                return json.loads(answer.read())
        except urllib.error.URLError as error:
            raise AutomationError(f"{method} {path} on the sandbox failed: {error}")

    def requests(self, api_only=True):
        """The recorded requests, oldest first; only the service's own (`/api/v1/`) unless
        api_only is false."""
        recorded = self.hook("GET", "/_sandbox/requests")["result"]
        if api_only:
            recorded = [r for r in recorded if r["path"].startswith("/api/v1/")]
        return recorded

    def clear_requests(self):
        self.hook("DELETE", "/_sandbox/requests")

    def state(self):
        return self.hook("GET", "/_sandbox/state")

    def clear_state(self):
        self.hook("DELETE", "/_sandbox/state")

    def wait_for_request(self, timeout=6.0):
        """The first recorded service request, waiting for one to arrive."""
        deadline = time.monotonic() + timeout
        while True:
            recorded = self.requests()
            if recorded:
                return recorded[0]
            if time.monotonic() >= deadline:
                raise AutomationError(f"no request reached the sandbox within {timeout} s")
            time.sleep(0.05)

    def payload(self, starting_page, user_id="e2e", **extra):
        """A getResult payload that points the module at this sandbox."""
        payload = {"apiBaseUrl": self.url, "apiKey": SANDBOX_API_KEY, "userId": user_id,
                   "startingPage": starting_page}
        payload.update(extra)
        return payload


class EndToEnd:
    """A sandbox service and a reference host whose module is configured against it.
    Both processes end when the block is left, also when a test fails or start-up does."""

    def __init__(self, host_binary, sandbox_binary=None, sandbox=None, host_args=("--offscreen",),
                 sandbox_args=(), user_id="e2e", host_env=None, host_stderr=None):
        """host_env: the host's environment (VirtualDisplay.environment() for a real window);
        host_stderr: where the host's stderr goes (a file), else nowhere."""
        if (sandbox_binary is None) == (sandbox is None):
            raise ValueError("give either a sandbox binary or a running sandbox")
        self.host_command = [host_binary, *host_args]
        self.host_env = host_env
        self.host_stderr = host_stderr
        self.sandbox_binary = sandbox_binary
        self.sandbox_args = tuple(sandbox_args)
        self.sandbox = sandbox
        self.user_id = user_id
        self.host = None
        self._stack = contextlib.ExitStack()

    def start(self):
        try:
            if self.sandbox is None:
                self.sandbox = self._stack.enter_context(Sandbox(self.sandbox_binary, self.sandbox_args))
            self.host = self._stack.enter_context(AutomationHost(self.host_command, env=self.host_env,
                                                                 stderr=self.host_stderr))
            self.host.wait_event("first-frame")
        except BaseException:
            self._stack.close()
            raise
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        """Ends the host, then the sandbox this object started (a sandbox given to it is
        left running); returns the host's exit code."""
        code = self.host.stop() if self.host is not None else None
        self._stack.close()
        return code

    def payload(self, starting_page, **extra):
        return self.sandbox.payload(starting_page, user_id=self.user_id, **extra)

    def open(self, starting_page, **extra):
        """Sends getResult with the sandbox payload for this starting page."""
        self.host.get_result(self.payload(starting_page, **extra))
