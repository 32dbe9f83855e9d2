# Shell pieces that the system tests share; sourced, not run.

# A scratch folder, and the program and window manager a script starts, stopped by PID at its end
# by stop_started (trap stop_started EXIT). None is taken from the environment: the folder is
# removed at the end, and the PIDs are signalled.
work=$(mktemp -d)
app=
wm_pid=
stop_started() {
    set +e
    stop_pids $app
    stop_pids $wm_pid
    rm -rf "$work"
}

# Stops processes by PID: each is sent SIGTERM, all before any is waited for, so that they end
# together. A PID that is not this shell's child (a daemon that forked) is signalled only.
stop_pids() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "$@"; do
        wait "$pid" 2>/dev/null
    done
}

# Says on stderr why the test fails, followed by every log in $work that is not empty: whole,
# or its last N lines with --tail N. The caller exits.
tell_failure() {
    local show=(cat) log
    if [ "${1:-}" = --tail ]; then
        show=(tail -n "$2")
        shift 2
    fi
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; "${show[@]}" "$log"; } >&2
    done
    return 0
}

# Polls a command every tenth of a second for up to SECONDS: await_within SECONDS COMMAND...
await_within() {
    for _ in $(seq $(($1 * 10))); do
        "${@:2}" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Polls a command for up to ten seconds.
await() {
    await_within 10 "$@"
}

# Whether the process of a PID has ended.
gone() {
    ! kill -0 "$1" 2>/dev/null
}

# Starts openbox on $DISPLAY and waits until it manages windows, as a desktop's window manager
# does: full screen and the keyboard focus take one. Sets wm_pid; the caller stops it by PID.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    await sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}
