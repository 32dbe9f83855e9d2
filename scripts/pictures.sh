#!/usr/bin/env bash
# The pictures of scripts/screenshots, taken under the X server it starts: the window, a finished
# question of each kind and the worksheet dialog.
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
kill "$app"
wait "$app" 2>/dev/null || true

# The worksheet dialog as a teacher with a printer meets it after a drill: a print server of the
# tests' own in the scratch folder, with one queue, so that the printer line names it and 印刷…
# is enabled; a drill of ten questions started, Ctrl+P, and いまのドリル pressed.
mkdir "$work/cups"
bash "$(dirname "$0")/../tests/print/cupsd.sh" "$work/cups" &
cups=$!
# The program before its print server, and the server before its folder is removed.
stop_all() {
    stop_pids $app
    app=
    stop_pids $cups
    stop_started
}
trap stop_all EXIT
export CUPS_SERVER=$work/cups/cups.sock
await_within 30 sh -c "LC_ALL=C lpstat -r | grep -qx 'scheduler is running'" || { cat "$work/cups/log/cupsd.out"; exit 1; }
{ lpadmin -p Classroom -E -v "file://$work/cups/out/Classroom" \
    -P "$(dirname "$0")/../tests/print/pdffile.ppd" && lpadmin -d Classroom; } \
    >"$work/lpadmin.log" 2>&1 || { cat "$work/lpadmin.log"; exit 1; }
"$program" >/dev/null 2>&1 &
app=$!
wid=$(xdotool search --sync --onlyvisible --name "by Mirabo$" | head -n 1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
click 60 536  # 比例・比例定数
click 808 536 # スタート
xdotool key ctrl+p
dialog=$(xdotool search --sync --onlyvisible --name "^プリントを作る$" | head -n 1)
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool mousemove --window "$dialog" 260 215 click 1 # いまのドリル
# The printer line says the queue once the server has answered.
sleep 2
xdotool mousemove 1279 1023
import -frame -window "$dialog" "$work/dialog.png"
convert "$work/dialog.png" -strip docs/ja/worksheet-dialog.png
echo "wrote docs/ja/worksheet-dialog.png"
