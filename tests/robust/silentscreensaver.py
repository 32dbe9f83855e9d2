#!/usr/bin/python3
"""A screen saver service on the session bus that takes every call and never answers one.

Prints "ready" once it owns its name, and each method it is called with, a line each.
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="UnInhibit"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""

held = []  # the calls, kept so that none is answered or dropped


def called(connection, sender, path, interface, method, args, invocation):
    held.append(invocation)
    print(method, flush=True)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    bus.register_object("/org/freedesktop/ScreenSaver", info, called, None, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "RequestName", GLib.Variant("(su)", ("org.freedesktop.ScreenSaver", 4)),
                          None, Gio.DBusCallFlags.NONE, -1, None)
    if reply.unpack()[0] != 1:
        print("name taken", file=sys.stderr)
        return 1
    print("ready", flush=True)
    GLib.MainLoop().run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
