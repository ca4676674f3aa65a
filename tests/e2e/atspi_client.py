"""Reads one application's accessibility tree over AT-SPI, from outside its process, as a
screen reader would: one JSON request a line on stdin, one JSON answer a line on stdout.
Run by tests/e2e/atspi.py under an interpreter with Debian's python3-pyatspi. It first
waits for the session bus's accessibility bus launcher and answers {"ok": true, "ready":
true}. Every request names the application by its process, "pid":

    {"op": "tree"}                                  {"ok": true, "tree": <node>}
    {"op": "find", "role": "push button", "name": "Back"}
                                                    {"ok": true, "found": [<node>, ...]}
    {"op": "children", "path": [0, 2]}              {"ok": true, "children": [<node>, ...]}
    {"op": "action", "path": [0, 2, 1], "action": "Press"}
                                                    {"ok": true, "action": "Press"}

A node is {"path", "role", "name", "description", "states", "extents", "actions"} and,
in a tree, "children". `path` is the child indices from the application down; `states`
holds those of STATES that are set; `extents` is [x, y, width, height] in the window's
coordinates. find matches role and name exactly when given; with "showing": true only
nodes that are showing. An action without a name is the node's first. Failures answer
{"ok": false, "error": <text>}; no application answers "no-application".
"""

import argparse
import json
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

STATES = {
    "showing": pyatspi.STATE_SHOWING,
    "visible": pyatspi.STATE_VISIBLE,
    "focused": pyatspi.STATE_FOCUSED,
    "focusable": pyatspi.STATE_FOCUSABLE,
    "enabled": pyatspi.STATE_ENABLED,
    "sensitive": pyatspi.STATE_SENSITIVE,
    "checked": pyatspi.STATE_CHECKED,
    "modal": pyatspi.STATE_MODAL,
}


class Failure(Exception):
    pass


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None:
            continue
        try:
            if app.get_process_id() == pid:
                # libatspi keeps what it read of an application (children, names, states)
                # and updates it from events; a test reads right after a change, so every
                # read goes to the application itself.
                app.set_cache_mask(Atspi.Cache.NONE)
                app.clear_cache()
                return app
        except Exception:
            continue
    raise Failure("no-application")


def describe(accessible, path):
    states = accessible.getState()
    try:
        box = accessible.get_extents(Atspi.CoordType.WINDOW)
        extents = [box.x, box.y, box.width, box.height]
    except Exception:
        extents = None
    try:
        action = accessible.get_action_iface()
        actions = [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []
    except Exception:
        actions = []
    return {
        "path": path,
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "states": [name for name, state in STATES.items() if states.contains(state)],
        "extents": extents,
        "actions": actions,
    }


def children_of(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield index, child


def tree(accessible, path):
    node = describe(accessible, path)
    node["children"] = [tree(child, path + [index]) for index, child in children_of(accessible)]
    return node


def at(app, path):
    accessible = app
    for index in path:
        if not 0 <= index < accessible.childCount or (child := accessible.getChildAtIndex(index)) is None:
            raise Failure(f"no node at {path}")
        accessible = child
    return accessible


def find(app, role, name, showing):
    found = []

    def visit(accessible, path):
        node = describe(accessible, path)
        if ((role is None or node["role"] == role) and (name is None or node["name"] == name)
                and (not showing or "showing" in node["states"])):
            found.append(node)
        for index, child in children_of(accessible):
            visit(child, path + [index])
    visit(app, [])
    return found


def act(app, path, name):
    accessible = at(app, path)
    action = accessible.get_action_iface()
    count = action.get_n_actions() if action else 0
    names = [action.get_action_name(i) for i in range(count)]
    if not names:
        raise Failure(f"the node at {path} has no actions")
    index = 0 if name is None else names.index(name) if name in names else -1
    if index < 0:
        raise Failure(f"the node at {path} has no action {name!r}, only {names}")
    if not action.do_action(index):
        raise Failure(f"{names[index]} at {path} was refused")
    return names[index]


def wait_for_the_launcher(timeout):
    """True once the launcher owns its name: libatspi asks it for the accessibility bus
    once, and so does every Qt application as it starts."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        owned = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        if owned:
            return True
        time.sleep(0.05)
    return False


def answer(request):
    app = application(request.get("pid"))
    op = request.get("op")
    if op == "tree":
        return {"tree": tree(app, [])}
    if op == "find":
        return {"found": find(app, request.get("role"), request.get("name"), request.get("showing", False))}
    if op == "children":
        path = request.get("path", [])
        return {"children": [describe(child, path + [index]) for index, child in children_of(at(app, path))]}
    if op == "action":
        return {"action": act(app, request.get("path", []), request.get("action"))}
    raise Failure(f"unknown op {op!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wait", type=float, default=15.0, help="seconds to wait for the launcher")
    args = parser.parse_args()
    ready = wait_for_the_launcher(args.wait)
    sys.stdout.write(json.dumps({"ok": True, "ready": True} if ready else {"ok": False, "error": "no-launcher"}) + "\n")
    sys.stdout.flush()
    if not ready:
        return
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            reply = {"ok": True, **answer(json.loads(line))}
        except Failure as failure:
            reply = {"ok": False, "error": str(failure)}
        except Exception as error:  # a D-Bus error from a node that went away meanwhile
            reply = {"ok": False, "error": f"{type(error).__name__}: {error}"}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
