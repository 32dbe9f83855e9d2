#!/bin/bash
# The real program started plainly maps neither the print server's client library nor Qt's print
# support: the window is drawn and held still without them. The worksheet dialog (Ctrl+P) asks
# the print server for its printers, which loads the client library and still not Qt's print
# support, which waits for the print dialog itself. No print server is asked for real: the
# client library is pointed at a socket that nobody listens on. Nor does the start-up load any
# of Qt's image plugins: the window's icon is read as the PNG that it is, where a reader left to
# find out the format loads every plugin to ask it. Run it under tests/xvfb.sh.
# Usage: loadedwhenasked.sh LUMINADO
set -u
program=$1
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
export CUPS_SERVER="$work/no-server.sock"

start_window_manager || fail "no window manager"
# Whether the program has a library mapped whose file name holds NAME: mapped NAME.
mapped() { grep -q -- "$1" "/proc/$app/maps"; }

"$program" >"$work/app.log" 2>&1 &
app=$!
await_window "$app" || fail "no window"
last= same=0
await_within 10 held_still || fail "the window is not drawn"
# The icon is set once the first frame is drawn.
await_within 10 sh -c "xprop -id $wid -notype _NET_WM_ICON | grep -q 'Icon ('" || fail "the window has no icon"
for library in libcups.so libQt6PrintSupport /imageformats/; do
    ! mapped "$library" || fail "the window's start-up maps $library: $(grep -- "$library" "/proc/$app/maps" | head -n 1)"
done

xdotool windowactivate --sync "$wid"
xdotool key ctrl+p
await sh -c "xdotool search --onlyvisible --name '^プリントを作る\$' | grep -q ." ||
    fail "Ctrl+P opened no worksheet dialog"
await mapped libcups.so || fail "the worksheet dialog asked for printers without the print server's library"
! mapped libQt6PrintSupport || fail "the worksheet dialog maps Qt's print support before any print dialog"
gone "$app" && fail "the program ended"
echo "the start-up maps no print library and no image plugin; the worksheet dialog loads the print server's library alone"
