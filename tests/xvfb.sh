#!/bin/bash
# Runs a command on the xcb platform under an X server and a session bus of its own, both
# stopped when it ends.
# Usage: xvfb.sh COMMAND [ARGS...]; XVFB_SCREEN gives the screen (1280x1024x24 unless set).
set -u
. "$(dirname "$0")/desktop.sh"
trap stop_started EXIT
start_xvfb "${XVFB_SCREEN:-1280x1024x24}" || fail "Xvfb did not start"
# With a session bus of its own, as on a desktop: without one, every program started here would
# autolaunch a bus of its own on the display.
status=0
QT_QPA_PLATFORM=xcb dbus-run-session -- "$@" || status=$?
exit "$status"
