# Shell pieces that the system tests share; sourced, not run.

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
