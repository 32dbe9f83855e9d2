#!/bin/bash
# The window through a screen reader's eyes: starts its own X server, session bus and
# accessibility bus, runs the program with its accessibility bridge on, and lets check.py read
# and drive it over AT-SPI. Everything started here is stopped by its PID.
# With "wayland" it runs the program natively under Weston's headless compositor instead, and
# first checks that its Wayland app id is the desktop entry's name.
# Usage: run.sh <luminado> [wayland]
set -u

program=${1:?usage: run.sh <luminado> [wayland]}
mode=${2:-x11}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 700 "$work"

xvfb_pid= bus_pid= launcher_pid= a11y_bus_pid= registry_pid= program_pid= probe_pid=

stop() {
    local pid
    for pid in $probe_pid $program_pid $registry_pid $launcher_pid $a11y_bus_pid $bus_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
    done
    for pid in $probe_pid $program_pid $registry_pid $launcher_pid $xvfb_pid; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

. "$here/../desktop.sh"

if [ "$mode" = wayland ]; then
    # Weston's headless backend: a real compositor with no screen, on a socket of its own.
    export XDG_RUNTIME_DIR=$work
    weston --backend=headless-backend.so --socket=wayland-luminado --width=1280 --height=800 \
        --idle-time=0 >"$work/weston.log" 2>&1 &
    xvfb_pid=$!
    await test -S "$work/wayland-luminado" || fail "weston did not start"
    export WAYLAND_DISPLAY=wayland-luminado
    unset DISPLAY
    platform=wayland
else
    # The X server picks a free display and writes its number; -noreset as in tests/xvfb.sh.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    await test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    platform=xcb
fi

# The session bus; the accessibility bus and the program find each other through it. It starts
# no services of its own: everything on it is started here.
export XDG_RUNTIME_DIR=$work
cat >"$work/session.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/session-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
bus=$(dbus-daemon "--config-file=$work/session.conf" --fork --print-address=1 --print-pid=1 \
    2>"$work/dbus.log") || fail "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")

has_owner() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}

# The launcher owns org.a11y.Bus and runs the accessibility bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/launcher.log" &
launcher_pid=$!
await has_owner org.a11y.Bus || fail "at-spi-bus-launcher did not take org.a11y.Bus"
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
[ -n "$a11y" ] || fail "no accessibility bus address"
a11y_bus_pid=$(dbus-send "--bus=$a11y" --print-reply=literal --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.freedesktop.DBus | awk '{print $NF}')

# Started here rather than by the accessibility bus, so that its PID is known.
/usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
registry_pid=$!
registry_up() {
    dbus-send "--bus=$a11y" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry | grep -q true
}
await registry_up || fail "at-spi2-registryd did not start"

# No cue may reach a real sound server or start one.
printf 'autospawn = no\n' >"$work/pulse-client.conf"
export PULSE_CLIENTCONFIG="$work/pulse-client.conf" PULSE_SERVER="unix:$work/no-sound"

if [ "$mode" = wayland ]; then
    # The compositor and the desktop match the window to its desktop entry by its app id.
    WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland "$program" >"$work/probe.log" 2>&1 &
    probe_pid=$!
    await grep -q 'set_app_id(' "$work/probe.log" || fail "the program set no app id"
    kill "$probe_pid"
    wait "$probe_pid" 2>/dev/null
    probe_pid=
    app_id=$(grep -o 'set_app_id("[^"]*")' "$work/probe.log" | head -n 1 | sed 's/.*("\(.*\)")/\1/')
    entry=$(basename "$here/../../data/"*.desktop .desktop)
    [ "$app_id" = "$entry" ] || fail "the app id $app_id is not the desktop entry's name $entry"
    echo "app id $app_id"
fi

QT_QPA_PLATFORM=$platform QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!

/usr/bin/python3 "$here/check.py" "$program_pid" || fail "check.py"

# check.py pressed 終了: the program ends by itself, and well.
for i in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after 終了"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
# Where the desktop lacks a service (here: the screen saver), the program says nothing of it.
[ -s "$work/program.log" ] && fail "the program printed messages"
echo "a11y ($mode): passed"
