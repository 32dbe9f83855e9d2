#!/bin/bash
# The real program in full screen on a projector or screen of the given size, under a window
# manager of its own: the layout zoomed to fit with its margins, its board drawn (boardink), a
# click where スタート is drawn starts a drill and one on 停止／再開 pauses and resumes it, the
# keys drive a drill from start to pause, resume and quit, and step a paused drill by hand. Run it
# under tests/xvfb.sh with XVFB_SCREEN set to the same size.
# Usage: zoom.sh LUMINADO BOARDINK WIDTHxHEIGHT OUT_DIR
set -u
program=$1 boardink=$2 size=$3 out=$4
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
fail() {
    tell_failure "$size: $*"
    exit 1
}
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

start_window_manager || fail "no window manager"

# The factor and the margins the layout must have, and a point of the layout in screen pixels.
read -r scale ox oy <<<"$(LC_ALL=C awk -v size="$size" 'BEGIN {
    split(size, d, "x"); s = d[1] / 1108; if (d[2] / 598 < s) s = d[2] / 598
    printf "%.6f %d %d", s, int((d[1] - int(1108 * s + 0.5)) / 2), int((d[2] - int(598 * s + 0.5)) / 2) }')"
at() { LC_ALL=C awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v x="$1" -v y="$2" \
    'BEGIN { print ox + int(x * s), oy + int(y * s) }'; }
shot="$work/screen.png"
# Pixels of a colour in a box of the layout, on the screen as it is now.
count() { import -window root "$shot" && "$boardink" --count "$shot" "$@"; }
number() { count 24 88 169 57 0 0 255; }   # 第N問, in blue
paused() { [ "$(count 632 520 97 25 255 255 0)" -gt 100 ]; }   # 停止中, in yellow
running() { ! paused; }

open() {
    "$program" --fullscreen >"$work/app.log" 2>&1 &
    app=$!
    await sh -c "xdotool search --onlyvisible --name 'by Mirabo\$' | grep -q ." ||
        fail "no window"
    wid=$(xdotool search --onlyvisible --name 'by Mirabo$' | head -n 1)
    await sh -c "xwininfo -id $wid | grep -q 'Width: ${size%x*}\$'" ||
        fail "not full screen: $(xwininfo -id "$wid" | grep -E 'Width|Height' | tr -s ' ')"
    await sh -c "import -window root '$shot' && '$boardink' '$shot' >'$work/ink.txt'" || {
        cat "$work/ink.txt"
        fail "the zoomed board is not drawn as it must be"
    }
}
quit_by() {
    "$@"
    local status=0
    await gone "$app" || fail "the program runs on after $*"
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

echo "== $size: clicks"
open
cp "$shot" "$out/zoom-$size.png"
cat "$work/ink.txt"
grep -q "${size}, $(LC_ALL=C printf '%.2f' "$scale")x, layout at $ox,$oy\$" "$work/ink.txt" ||
    fail "the layout is not at ${scale}x from $ox,$oy"
[ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] || fail "the layout does not fit the screen"
before=$(number)
# shellcheck disable=SC2046
xdotool mousemove $(at 808 536) click 1     # the middle of スタート as drawn
await sh -c "[ \"\$(import -window root '$shot' && '$boardink' --count '$shot' 24 88 169 57 0 0 255)\" != '$before' ]" ||
    fail "a click on スタート started no drill"
# shellcheck disable=SC2046
xdotool mousemove $(at 680 568) click 1     # 停止／再開
await paused || fail "a click on 停止／再開 did not pause"
# shellcheck disable=SC2046
xdotool mousemove $(at 680 568) click 1
await running || fail "a second click on 停止／再開 did not resume"
# shellcheck disable=SC2046
quit_by xdotool mousemove $(at 1044 40) click 1

echo "== $size: keys"
open
before=$(number)
xdotool key F5
await sh -c "[ \"\$(import -window root '$shot' && '$boardink' --count '$shot' 24 88 169 57 0 0 255)\" != '$before' ]" ||
    fail "F5 started no drill"
xdotool key b
await paused || fail "b did not pause"
xdotool key period
await running || fail ". did not resume"
xdotool key Pause
await paused || fail "Pause did not pause"
xdotool key Escape
await sh -c "! xwininfo -id $wid | grep -q 'Width: ${size%x*}\$'" || fail "Esc did not leave full screen"
gone "$app" && fail "Esc ended the program"
quit_by xdotool key ctrl+q

echo "== $size: stepping by hand"
prompt() { count 46 326 577 84 0 0 0; }     # 比例定数は ・..., in black
answer() { count 702 310 369 101 255 0 0; } # the answer line, in red
# Whether what a command prints is not WAS: differs WAS COMMAND...
differs() { [ "$("${@:2}")" != "$1" ]; }
# Polls until what a command prints is no longer WAS.
changes() { await_within 10 differs "$@"; }
open
xdotool key b
await paused || fail "b did not pause"
# shellcheck disable=SC2046
xdotool mousemove $(at 890 528) click 1     # 答えあり: the answer is a step of its own
before=$(number)
xdotool key F5
changes "$before" number || fail "F5 started no drill while paused"
n1=$(number) p1=$(prompt) a1=$(answer)
xdotool key Next
changes "$p1" prompt || fail "PageDown showed no next step of a paused drill"
paused || fail "PageDown resumed the drill"
p2=$(prompt)
xdotool key Right
changes "$p2" prompt || fail "Right showed no next step of a paused drill"
p3=$(prompt)
# The focus is on 答えあり, clicked: while a drill runs Space steps it, and leaves the box ticked.
xdotool key space
changes "$a1" answer || fail "Space showed no answer"
[ "$(prompt)" = "$p3" ] && [ "$(number)" = "$n1" ] || fail "Space moved on by more than one step"
xdotool key Next
changes "$n1" number || fail "PageDown showed no next question"
paused || fail "stepping resumed the drill"
n2=$(number) p4=$(prompt)
[ "$p4" = "$p1" ] || fail "the next question does not begin with its first step ($p4, not $p1)"
# Held: longer than the pace of 1 s, nothing moves on by itself.
sleep 1.5
[ "$(number)" = "$n2" ] && [ "$(prompt)" = "$p4" ] || fail "the paused drill moved on by itself"
xdotool key Left
await running || fail "Left did not resume"
changes "$p4" prompt || fail "the resumed drill did not go on"
quit_by xdotool key ctrl+q
echo "PASS $size"
