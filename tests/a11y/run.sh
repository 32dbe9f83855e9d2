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
. "$here/../desktop.sh"
. "$here/session.sh"
chmod 700 "$work"

program_pid= probe_pid=
stop() {
    stop_session $probe_pid $program_pid
}
trap stop EXIT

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
    start_xvfb 1280x800x24 || fail "Xvfb did not start"
    platform=xcb
fi

export XDG_RUNTIME_DIR=$work
start_accessibility
no_sound

if [ "$mode" = wayland ]; then
    # The compositor and the desktop match the window to its desktop entry by its app id.
    WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland "$program" >"$work/probe.log" 2>&1 &
    probe_pid=$!
    await grep -q 'set_app_id(' "$work/probe.log" || fail "the program set no app id"
    stop_pids "$probe_pid"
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
program_ended_well
echo "a11y ($mode): passed"
