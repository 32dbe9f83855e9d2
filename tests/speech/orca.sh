#!/bin/bash
# The drill heard through the real screen reader: Orca, headless, in a home, XDG folders and
# session of this test's own, under its own X server and accessibility bus, speaking through
# speech-dispatcher's dummy module. drill.py drives the program over AT-SPI and reads what Orca
# said from its debug file. Everything started here is stopped by its PID; Orca with SIGKILL,
# since after SIGTERM it sometimes stays for seconds. Orca refuses to start beside another Orca
# of the same user, so CTest runs these tests one at a time (a resource lock).
# Usage: orca.sh <luminado>; with LUMINADO_KEEP_ORCA_LOG=FILE, Orca's debug file is kept there.
set -u

program=${1:?usage: orca.sh <luminado>}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../desktop.sh"
. "$here/../a11y/session.sh"
chmod 700 "$work"

speechd_pid= orca_pid= program_pid=
stop() {
    [ -n "$orca_pid" ] && kill -KILL "$orca_pid" 2>/dev/null
    stop_session $orca_pid $program_pid $speechd_pid $wm_pid
}
trap stop EXIT

keep_orca_log() {
    [ -n "${LUMINADO_KEEP_ORCA_LOG:-}" ] && cp "$work/orca-debug.txt" "$LUMINADO_KEEP_ORCA_LOG"
}

fail() {
    tell_failure --tail 40 "$@"
    echo "--- what Orca said" >&2
    grep -a "SPEECH OUTPUT" "$work/orca-debug.txt" >&2
    keep_orca_log
    exit 1
}

# A home of the test's own: nothing of the user's Orca or speech settings is read or written.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state \
    XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# Orca's messages and role names in English, whatever the machine's language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=

# The accessibility bus's launcher keeps the desktop's accessibility switches in the settings;
# without a settings service of the session they are kept in its memory, so that Orca's switch
# (IsEnabled) holds and Qt's bridge turns itself on from it, as on a desktop.
export GSETTINGS_BACKEND=memory
start_xvfb 1280x800x24 || fail "Xvfb did not start"
start_accessibility
no_sound
# A window manager gives the window the keyboard focus, which the test leaves on スタート.
start_window_manager || fail "openbox did not start"

# speech-dispatcher with the dummy module only, on the socket Orca looks for in the runtime
# folder; started here so that its PID is known and Orca never spawns one of its own.
mkdir -p "$work/speechd" "$work/speechd-log"
cat >"$work/speechd/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
# No sound server is reached: the dummy module's own message is not needed, only Orca's log.
AudioOutputMethod "libao"
CONF
mkdir -p "$XDG_RUNTIME_DIR/speech-dispatcher"
speech-dispatcher -s -t 0 -C "$work/speechd" \
    -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
    -P "$work/speechd.pid" -L "$work/speechd-log" >"$work/speechd.log" 2>&1 &
speechd_pid=$!
await test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    fail "speech-dispatcher did not start"

# The stock launcher, its debug file written a line at a time (usercustomize.py).
user_site=$(/usr/bin/python3 -c 'import site; print(site.getusersitepackages())')
mkdir -p "$user_site"
cp "$here/usercustomize.py" "$user_site/"
LUMINADO_ORCA_DEBUG_FILE=$work/orca-debug.txt \
    orca --debug-file "$work/orca-debug.txt" -u "$work/orca-prefs" >"$work/orca.log" 2>&1 &
orca_pid=$!
orca_on() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca-debug.txt"; }
orca_on_or_gone() { orca_on || gone "$orca_pid"; }
await_within 30 orca_on_or_gone
if ! orca_on; then
    gone "$orca_pid" && fail "Orca ended as it started"
    fail "Orca did not come up"
fi

# The program as a user starts it with a screen reader running.
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

/usr/bin/python3 "$here/drill.py" "$program_pid" "$work/orca-debug.txt" || fail "drill.py"
keep_orca_log

# drill.py pressed 終了: the program ends by itself, and well, with the screen reader attached.
program_ended_well
echo "orca_speech: passed"
