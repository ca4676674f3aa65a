"""A stand-in for the desktop's screen saver on a session bus: owns
org.freedesktop.ScreenSaver and answers Inhibit (with a new cookie) and UnInhibit, writing
one line per call to stdout ("Inhibit <cookie> <application>", "UnInhibit <cookie>"), and
"ready" once the name is its own. Needs GLib's Python bindings (Debian's python3-gi)."""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg name="application_name" type="s" direction="in"/>
      <arg name="reason_for_inhibit" type="s" direction="in"/>
      <arg name="cookie" type="u" direction="out"/>
    </method>
    <method name="UnInhibit">
      <arg name="cookie" type="u" direction="in"/>
    </method>
  </interface>
</node>
"""

cookies = iter(range(1, 1 << 31))


def say(line):
    print(line, flush=True)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "Inhibit":
        application, _reason = parameters.unpack()
        cookie = next(cookies)
        say(f"Inhibit {cookie} {application}")
        invocation.return_value(GLib.Variant("(u)", (cookie,)))
    else:
        (cookie,) = parameters.unpack()
        say(f"UnInhibit {cookie}")
        invocation.return_value(None)


def main():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def on_bus(connection, _name):
        connection.register_object("/org/freedesktop/ScreenSaver", node.interfaces[0], on_call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.ScreenSaver", Gio.BusNameOwnerFlags.NONE,
                     on_bus, lambda *_: say("ready"), lambda *_: (say("name lost"), loop.quit()))
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
