#!/bin/bash
# The real program started as a user starts it: plainly, through the desktop entry's projector
# action (full screen under a window manager, the layout zoomed to fit), and on a screen of twice
# the pixels. Each time its window is captured from the screen
# and read by boardink; the plain one is also compared with the committed picture of the window.
# 終了 must then end it with status 0. Run it under tests/xvfb.sh, on a screen of 2560x1440.
# Usage: startup.sh LUMINADO BOARDINK DESKTOP_ENTRY REFERENCE.png OUT_DIR
set -u
program=$1 boardink=$2 entry=$3 reference=$4 out=$5
title='比例と反比例　by Mirabo'
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT

unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
# No pointer over a control, so that nothing is drawn hovered.
xdotool mousemove 2559 1439

# The Exec line of a group of the desktop entry, with the installed name replaced by this build.
exec_line() {
    awk -v group="[$1]" -v program="$program" '/^\[/ { in_group = ($0 == group) }
        in_group && /^Exec=/ {
            sub(/^Exec=/, "")
            for (i = 1; i <= NF; ++i) if ($i == "luminado") $i = program
            print
            exit
        }' "$entry"
}

# Opens the window as COMMAND does, waits for its board to be drawn, reads it and quits it.
look() {
    local name=$1 size=$2 command=$3 ref=${4:-}
    echo "== $name: $command"
    sh -c "exec $command" >"$work/app.log" 2>&1 &
    app=$!
    local shown=0
    await_window "$app" || shown=$?
    if [ "$shown" -eq 2 ]; then
        wait "$app"
        fail "$name: the program exited with status $? before its window showed"
    fi
    [ "$shown" -eq 0 ] || fail "$name: no window named $title"
    xprop -id "$wid" _NET_WM_NAME | grep -qx "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ||
        fail "$name: the frame's title is $(xprop -id "$wid" _NET_WM_NAME)"
    # The first frame is on the screen once the board's blue question number is.
    local shot="$out/startup-$name.png" drawn=yes
    board_drawn() {
        import -window "$wid" "$shot" 2>/dev/null &&
            "$boardink" "$shot" ${ref:+"$ref"} >"$work/ink.txt"
    }
    await_within 10 board_drawn || drawn=
    cat "$work/ink.txt"
    [ -n "$drawn" ] || fail "$name: the board is not drawn as it must be (see $shot)"
    grep -q "^$out/startup-$name.png: $size," "$work/ink.txt" ||
        fail "$name: the window is not $size"
    # 終了 where it is drawn: the layout at its factor, centred in the window.
    xdotool mousemove --window "$wid" $(awk -v size="$size" 'BEGIN {
        split(size, d, "x"); s = d[1] / 1108; if (d[2] / 598 < s) s = d[2] / 598
        ox = int((d[1] - int(1108 * s + 0.5)) / 2); oy = int((d[2] - int(598 * s + 0.5)) / 2)
        print ox + int(1044 * s), oy + int(40 * s) }') click 1
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "$name: 終了 ended the program with status $status"
    xdotool mousemove 2559 1439
}

look screen 1108x598 "$(exec_line 'Desktop Entry')" "$reference"
look double 2216x1196 "env QT_SCALE_FACTOR=2 $program"
# Full screen needs a window manager, as on a desktop: 2560 x 1440 holds the layout 2.31 times.
start_window_manager || fail "no window manager"
look projector 2560x1440 "$(exec_line 'Desktop Action projector')"
stop_pids "$wm_pid"
wm_pid=
wm_pid=
echo PASS
