#!/bin/bash
# Runs a command on the xcb platform under an X server and a session bus of its own, both
# stopped when it ends.
# Usage: xvfb.sh COMMAND [ARGS...]; XVFB_SCREEN gives the screen (1280x1024x24 unless set).
set -u
work=$(mktemp -d)
# -noreset: while other servers probe for a free display in parallel, a server that resets
# after its last client may lose its listening socket, and the next client cannot connect.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
    exit 1
fi
# With a session bus of its own, as on a desktop: without one, every program started here would
# autolaunch a bus of its own on the display.
DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb dbus-run-session -- "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit "$status"
