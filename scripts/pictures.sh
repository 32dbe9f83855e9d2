#!/usr/bin/env bash
# The pictures of scripts/screenshots, taken under the X server it starts.
# Usage: pictures.sh LUMINADO BOARDINK
set -euo pipefail
program=$1 boardink=$2
. "$(dirname "$0")/../tests/desktop.sh"
trap stop_started EXIT
unset QT_QPA_PLATFORM
xdotool mousemove 1279 1023

# The window as it opens, once its board is drawn; no window manager, so nothing has the focus.
"$program" >/dev/null 2>&1 &
app=$!
wid=$(xdotool search --sync --onlyvisible --name "by Mirabo$" | head -n 1)
drawn=
for _ in $(seq 100); do
    import -window "$wid" "$work/window.png" && "$boardink" "$work/window.png" >/dev/null &&
        drawn=yes && break
    sleep 0.1
done
[ -n "$drawn" ] || { "$boardink" "$work/window.png"; exit 1; }
# Without the time of making in the file, so that a picture made again is the same file.
convert "$work/window.png" -strip docs/window.png
cp docs/window.png data/screenshots/luminado.png
echo "wrote docs/window.png and data/screenshots/luminado.png"
kill "$app"
wait "$app" 2>/dev/null || true

# A finished question of each kind, its answer shown: typed and clicked as a teacher would, under
# a window manager that gives the window the keyboard.
start_window_manager
"$program" >/dev/null 2>&1 &
app=$!
wid=$(xdotool search --sync --onlyvisible --name "by Mirabo$" | head -n 1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
box() { # box X Y TEXT: a combo box's text, typed
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type "$3"
}
box 1040 525 0.2
box 1040 565 1
click 890 528 # 答えあり
click 890 560 # 音なし
mkdir -p docs/ja
# The option buttons' middles, by Option1's index.
declare -A option=([0]="60 536" [1]="150 536" [2]="160 568" [9]="60 568"
    [3]="260 536" [4]="345 536" [5]="360 568" [10]="260 568"
    [6]="460 536" [7]="560 536" [8]="560 568")
for n in 0 1 2 9 3 4 5 10 6 7 8; do
    # shellcheck disable=SC2086
    click ${option[$n]}
    click 808 536 # スタート
    # One question at 0.2 s a step: four steps, then the board keeps it.
    sleep 2
    xdotool mousemove 1279 1023
    import -window "$wid" "$work/kind.png"
    convert "$work/kind.png" -strip "docs/ja/kind-$n.png"
done
echo "wrote docs/ja/kind-*.png"
