#!/bin/bash
# The real program's fractions as the class sees them: for each question kind, drills of one
# question are started paused and stepped by hand from the keyboard, and every finished board, its
# answer shown, is read from the screen by boardink until BOARDS boards with a fraction (50 unless
# given) have been seen. Numerator, bar and denominator must stand on one centre within 4 px. Each
# board is a drill of its own: the f kinds keep one formula for a whole drill. The kinds are given
# by their option buttons' indexes, every kind in the panels' order unless given; the boards read
# are written to OUT_DIR/fractions-N.txt for each option N. Run it under tests/xvfb.sh.
# Usage: fractions.sh LUMINADO BOARDINK OUT_DIR [BOARDS [OPTION...]]
set -u
program=$1 boardink=$2 out=$3 want=${4:-50}
shift $(($# < 4 ? $# : 4))
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(0 3 6 1 4 7 2 9 5 10 8)
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

start_window_manager || fail "no window manager"
shot="$work/window.png" # the board as held_still last saw it
settled() {
    last= same=0
    await_within 10 held_still
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# 停止中, in yellow, at 1x.
paused() {
    import -window "$wid" "$work/paused.png" &&
        [ "$("$boardink" --count "$work/paused.png" 632 520 97 25 255 255 0)" -gt 100 ]
}

# Where each option button's mark is, in the layout's pixels.
declare -A mark=([0]="40 536" [1]="136 536" [2]="136 568" [3]="240 536" [4]="336 536"
    [5]="336 568" [6]="440 536" [7]="536 536" [8]="536 568" [9]="40 568" [10]="240 568")
for option in "${options[@]}"; do
    [ -n "${mark[$option]:-}" ] || fail "no option button $option"
    report="$out/fractions-$option.txt"
    : >"$report"
    "$program" >"$work/app.log" 2>&1 &
    app=$!
    await_window "$app" || fail "no window"
    xdotool windowactivate --sync "$wid"
    settled || fail "the window is not drawn"
    # Drills of one question, answers shown, of the kind chosen, paused.
    click 1054 565
    xdotool key ctrl+a type 1
    click 890 528
    # shellcheck disable=SC2086
    click ${mark[$option]}
    xdotool key b
    await paused || fail "b did not pause"
    boards=0 questions=0
    while [ "$boards" -lt "$want" ]; do
        [ "$questions" -lt $((want * 12)) ] ||
            fail "Option1($option): $boards boards with a fraction in $questions questions"
        # A drill starts, held at its first step; on by hand to the answer, which stays.
        xdotool key Next Next Next Next
        settled || fail "Option1($option): the window does not hold still"
        questions=$((questions + 1))
        "$boardink" --fractions "$shot" >"$work/ink.txt"
        status=$?
        if ! grep -qx none "$work/ink.txt"; then
            boards=$((boards + 1))
            sed "s/^/Option1($option) board $boards: /" "$work/ink.txt" >>"$report"
        fi
        if [ "$status" -ne 0 ]; then
            cp "$shot" "$out/fraction-option$option.png"
            cat "$work/ink.txt"
            fail "Option1($option): a fraction off its centre (see $out/fraction-option$option.png)"
        fi
        xdotool key Next # the drill ends
    done
    echo "Option1($option): $boards boards with a fraction in $questions questions, the worst" \
        "$(grep "^Option1($option) " "$report" | grep -o '[-+][0-9.]*' |
            awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { printf "%.1f", m }') px off its bar"
    stop_pids "$app"
    app=
done
echo PASS
