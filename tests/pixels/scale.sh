#!/bin/bash
# The real program started plainly under each of the desktop's scale settings that a user may
# give it (QT_SCALE_FACTOR, QT_FONT_DPI, and both at once), its window captured from the screen:
# the window is the layout's size times both factors, its board is drawn as it must be (boardink),
# the whole window is drawn, every control in its box and no black left unpainted
# (boardink --whole), at 1x it is the committed picture, and a click where 終了 is drawn ends it
# with status 0. Run it under tests/xvfb.sh, on a screen of 2560x1440.
# Usage: scale.sh LUMINADO BOARDINK REFERENCE.png OUT_DIR
set -u
program=$1 boardink=$2 reference=$3 out=$4
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
failed=0
fault() {
    tell_failure "$name: $*"
    failed=1
}
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS
# No pointer over a control, so that nothing is drawn hovered.
xdotool mousemove 2559 1439

# QT_SCALE_FACTOR, QT_FONT_DPI ("-": not set).
rows=(
    "0.5 -" "0.75 -" "0.9 -" "1 -" "1.25 -" "1.5 -" "2 -"
    "- 96" "- 120" "- 144" "- 192"
    "0.5 192" "0.75 144" "0.9 120" "1.25 144"
)
for row in "${rows[@]}"; do
    read -r factor dpi <<<"$row"
    factor=${factor#-} dpi=${dpi#-}
    name="QT_SCALE_FACTOR=${factor:-unset} QT_FONT_DPI=${dpi:-unset}"
    echo "== $name"
    env ${factor:+QT_SCALE_FACTOR=$factor} ${dpi:+QT_FONT_DPI=$dpi} "$program" >"$work/app.log" 2>&1 &
    app=$!
    if ! await_window "$app"; then
        fault "no window"
        stop_pids "$app"
        app=
        continue
    fi
    # The layout at both factors, as Qt and the window round them, to within a pixel.
    read -r width height <<<"$(LC_ALL=C awk -v f="${factor:-1}" -v d="${dpi:-96}" \
        'BEGIN { s = f * d / 96; printf "%d %d", 1108 * s + 0.5, 598 * s + 0.5 }')"
    shot="$out/scale-${factor:-1}x-${dpi:-96}dpi.png"
    # The first frame is on the screen once the board reads as drawn.
    await sh -c "import -window $wid '$shot' 2>/dev/null && '$boardink' '$shot' >'$work/ink.txt'"
    cat "$work/ink.txt"
    read -r w h <<<"$(identify -format '%w %h' "$shot")"
    if [ $((w - width)) -lt -1 ] || [ $((w - width)) -gt 1 ] || [ $((h - height)) -lt -1 ] ||
        [ $((h - height)) -gt 1 ]; then
        fault "the window is ${w}x$h, not ${width}x$height"
    fi
    "$boardink" "$shot" >"$work/ink.txt" || fault "the board is not drawn as it must be (see $shot)"
    "$boardink" --whole "$shot" >"$work/whole.txt"
    grep '^largest block' "$work/whole.txt"
    grep -qx whole "$work/whole.txt" || {
        cat "$work/whole.txt"
        fault "the window is not drawn whole (see $shot)"
    }
    # Plainly started, it is the window of the committed picture.
    if [ "${factor:-1}" = 1 ] && [ "${dpi:-96}" = 96 ]; then
        "$boardink" "$shot" "$reference" | tail -n 2 | head -n 1
        "$boardink" "$shot" "$reference" >/dev/null || fault "the window differs from $reference"
    fi
    # 終了 where it is drawn.
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(LC_ALL=C awk -v w="$w" 'BEGIN { s = w / 1108
        print int(1044 * s), int(40 * s) }') click 1
    if await gone "$app"; then
        status=0
        wait "$app" || status=$?
        [ "$status" = 0 ] || fault "終了 ended the program with status $status"
    else
        fault "a click on 終了 did not end the program"
        stop_pids "$app"
    fi
    app=
    xdotool mousemove 2559 1439
done
[ "$failed" = 0 ] && echo PASS
exit "$failed"
