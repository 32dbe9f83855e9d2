# Shell pieces that the system tests share; sourced, not run.

# A scratch folder, and the program, window manager and X server a script starts, stopped by PID
# at its end by stop_started (trap stop_started EXIT), the program first and the X server last.
# None is taken from the environment: the folder is removed at the end, and the PIDs are
# signalled.
work=$(mktemp -d)
app=
wm_pid=
xvfb_pid=
stop_started() {
    set +e
    stop_pids $app
    stop_pids $wm_pid
    stop_pids $xvfb_pid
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

# Says why the test fails, with the logs as tell_failure shows them, and ends the script:
# fail [--tail N] MESSAGE... A script that has more to show defines a fail of its own on
# tell_failure.
fail() {
    tell_failure "$@"
    exit 1
}

# The microseconds since the epoch.
now_us() {
    # The separator before the microseconds is the locale's: a comma under de_DE.
    local now=$EPOCHREALTIME
    echo "${now//[!0-9]/}"
}

# Polls a command every tenth of a second until it succeeds or SECONDS have passed, however long
# the command itself takes: await_within SECONDS COMMAND... Its output is dropped.
await_within() {
    local deadline=$(($(now_us) + $1 * 1000000))
    while :; do
        "${@:2}" >/dev/null 2>&1 && return 0
        [ "$(now_us)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Polls a command for up to ten seconds.
await() {
    await_within 10 "$@"
}

# Whether the process of a PID has ended.
gone() {
    ! kill -0 "$1" 2>/dev/null
}

# Polls a command as await_within does while the process of PID runs: await_while PID SECONDS
# COMMAND... Returns 0 once the command succeeds, 1 at the deadline, and 2 as soon as the
# process has ended.
await_while() {
    local pid=$1 deadline=$(($(now_us) + $2 * 1000000))
    shift 2
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        gone "$pid" && return 2
        [ "$(now_us)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Whether the program's window shows, by its title's end; sets wid to its id.
window_shown() {
    wid=$(xdotool search --onlyvisible --name 'by Mirabo$' 2>/dev/null | head -n 1)
    [ -n "$wid" ]
}

# Waits up to SECONDS (20 unless given) for the window of the program of PID to show, and sets
# wid: await_window PID [SECONDS]. Returns as await_while does: 1 at the deadline, 2 when the
# program ended first.
await_window() {
    wid=
    await_while "$1" "${2:-20}" window_shown
}

# Starts an X server on a free display, of one screen of SIZE (WxHxD, 1280x1024x24 unless given),
# and sets DISPLAY once it accepts clients; sets xvfb_pid, which stop_started stops. Fails
# (returns 1) when the server gives no display. -noreset: while other servers probe for a free
# display in parallel, a server that resets after its last client may lose its listening socket,
# and the next client cannot connect.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    await_while "$xvfb_pid" 10 test -s "$work/display" || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
}

# Starts openbox on $DISPLAY and waits until it manages windows, as a desktop's window manager
# does: full screen and the keyboard focus take one. Sets wm_pid; the caller stops it by PID.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    await sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

# Saves the window $wid to $work/window.png and prints the picture's checksum.
grab_window() { import -window "$wid" "$work/window.png" 2>/dev/null && md5sum <"$work/window.png"; }
# True once the window $wid has held still over three looks in a row (polled with await, a tenth
# of a second apart): what was sent to it has had its turn and its paint. Its last picture stays
# in $work/window.png. (Two boards in a row may look the same: a question of a kind with few
# numbers can come again.)
held_still() {
    local now
    now=$(grab_window) || now=
    if [ -n "$now" ] && [ "$now" = "${last:-}" ]; then
        same=$((${same:-0} + 1))
    else
        same=0
    fi
    last=$now
    [ "$same" -ge 2 ]
}
