# Shell pieces that the system tests share; sourced, not run.

# A scratch folder (unless the script has one already), and the program and window manager a script starts, stopped by PID at its
# end by stop_started (trap stop_started EXIT).
work=${work:-$(mktemp -d)}
app=${app:-}
wm_pid=${wm_pid:-}
stop_started() {
    set +e
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    rm -rf "$work"
}

# Polls a command for up to ten seconds.
await() {
    local i
    for i in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Starts openbox on $DISPLAY and waits until it manages windows, as a desktop's window manager
# does: full screen and the keyboard focus take one. Sets wm_pid; the caller stops it by PID.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    await sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}
