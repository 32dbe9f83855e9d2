#!/bin/bash
# The real program under the locales a school's desktop runs in: its start-up window, read from
# the screen, and a worksheet, rendered from its PDF, must come out the same to the pixel under
# each of them as under C.UTF-8, and the sheet must embed IPAPGothic alone. Under a Japanese
# locale fontconfig and Qt name the faces in Japanese first; the face must be found all the same.
# Run it under tests/xvfb.sh.
# Usage: locales.sh LUMINADO BOARDINK OUT_DIR
set -u
program=$1 boardink=$2 out=$3
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR LANGUAGE
# No pointer over a control, so that nothing is drawn hovered.
xdotool mousemove 1279 1023

# A locale as LC_ALL and LANG give it, or LC_CTYPE alone under LANG=C.UTF-8: fontconfig takes the
# language of its names from LC_CTYPE.
locales=(C.UTF-8 ja_JP.UTF-8 ja_JP.eucJP de_DE.UTF-8 LC_CTYPE=ja_JP.UTF-8)
for l in "${locales[@]}"; do
    l=${l#*=}
    [ "$(LC_ALL=$l locale charmap 2>/dev/null)" = "$(echo "${l#*.}" | sed 's/eucJP/EUC-JP/')" ] ||
        fail "the locale $l is not generated (scripts/deps.sh's luminado_locale makes it)"
done
# The environment of a row of the table above, as the arguments of env.
envof() {
    case "$1" in
    *=*) echo "-u LC_ALL LANG=C.UTF-8 $1" ;;
    *) echo "LC_ALL=$1 LANG=$1" ;;
    esac
}

# The number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# The window as it opens under a locale, once its board is drawn, saved as window-LOCALE.png.
window() {
    local l=$1 shot="$out/window-$1.png"
    # shellcheck disable=SC2046
    env $(envof "$l") "$program" >"$work/app.log" 2>&1 &
    app=$!
    local shown=0
    await_window "$app" || shown=$?
    [ "$shown" -ne 2 ] || fail "$l: the program exited before its window showed"
    [ "$shown" -eq 0 ] || fail "$l: no window"
    local drawn=yes
    board_drawn() { import -window "$wid" "$shot" 2>/dev/null && "$boardink" "$shot" >"$work/ink.txt"; }
    await_within 10 board_drawn || drawn=
    [ -n "$drawn" ] || { cat "$work/ink.txt"; fail "$l: the board is not drawn as it must be (see $shot)"; }
    # A face found by another name is no missing face.
    grep -q fonts-ipafont-gothic "$work/app.log" && fail "$l: the program says the face is missing"
    xdotool search --onlyvisible --name '^luminado$' >/dev/null 2>&1 &&
        fail "$l: a message stands over the window"
    stop_pids "$app"
    app=
}

# A sheet made under a locale: its fonts and its pages as pictures, sheet-LOCALE-N.png.
sheet() {
    local l=$1 pdf="$out/sheet-$1.pdf"
    # shellcheck disable=SC2046
    env $(envof "$l") "$program" --worksheet yvalue-r-inverse --count 4 --seed 77 \
        -o "$pdf" 2>"$work/app.log" || fail "$l: the worksheet command failed"
    local fonts
    fonts=$(pdffonts "$pdf" | awk 'NR > 2 { print $1 }' | sort -u | paste -sd ' ')
    [ "$fonts" = IPAPGothic ] || fail "$l: the sheet's fonts are $fonts, not IPAPGothic alone"
    rm -f "$out/sheet-$l"-*.png
    pdftoppm -r 100 -png "$pdf" "$out/sheet-$l"
}

for l in "${locales[@]}"; do
    window "$l"
    sheet "$l"
done
pages=$(ls "$out/sheet-C.UTF-8"-*.png | wc -l)
[ "$pages" -ge 2 ] || fail "the sheet has $pages pages, not questions and answers"
for l in "${locales[@]:1}"; do
    d=$(differing "$out/window-$l.png" "$out/window-C.UTF-8.png")
    echo "window under $l against C.UTF-8: $d pixels differ"
    [ "$d" = 0 ] || fail "the window under $l differs from the one under C.UTF-8 (see $out)"
    for page in "$out/sheet-C.UTF-8"-*.png; do
        other=${page/C.UTF-8/$l}
        [ -f "$other" ] || fail "the sheet under $l has fewer pages"
        d=$(differing "$other" "$page")
        echo "sheet page ${page##*-} under $l against C.UTF-8: $d pixels differ"
        [ "$d" = 0 ] || fail "the sheet under $l differs from the one under C.UTF-8 (see $out)"
    done
done
echo PASS
