#!/bin/bash
# The manual pages as man shows them on terminals of common widths: each renders without a
# warning, no line is wider than the terminal, a formula stays on one line, and the Japanese page
# reads as Japanese text, with no space where its source breaks a line after Japanese text.
#
# Usage: man_pages.sh EN_PAGE JA_PAGE (the installed, compressed pages)
set -u
en=$1
ja=$2
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
failures=0

# Says what is wrong and goes on: every page at every width is checked, and the script fails at
# its end.
fault() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# A Japanese character, before and after a space that does not belong there.
before='[\p{Han}\p{Hiragana}\p{Katakana}ー、。）」』】]'
after='[\p{Han}\p{Hiragana}\p{Katakana}ー（「『【]'

# page, locale, width, then whether the page is the Japanese one
check() {
    local page=$1 locale=$2 width=$3 japanese=$4 out err=$work/man-errors.txt
    out=$(LANG=$locale LC_ALL=$locale MANWIDTH=$width man -l "$page" 2>"$err")
    local status=$?
    local what="$page under $locale at $width columns"
    [ "$status" -eq 0 ] || fault "$what: man ends with status $status"
    [ -s "$err" ] && fault "$what: man warns: $(head -3 "$err")"
    for text in 'luminado 1.00' '--fullscreen' '--worksheet' 'y = a⋅x' 'y = a / x'; do
        grep -qF -- "$text" <<<"$out" || fault "$what: no line holds \"$text\""
    done
    local widest
    widest=$(LC_ALL=C.UTF-8 wc -L <<<"$out")
    [ "$widest" -le "$width" ] || fault "$what: a line is $widest columns wide"
    if [ "$japanese" = yes ]; then
        local spaced
        spaced=$(grep -nE '(、|。) ' <<<"$out")
        [ -z "$spaced" ] || fault "$what: a space after 、 or 。:"$'\n'"$spaced"
        spaced=$(LC_ALL=C.UTF-8 grep -nP "$before +$after" <<<"$out")
        [ -z "$spaced" ] || fault "$what: a space between Japanese characters:"$'\n'"$spaced"
    fi
}

# The Japanese page is read as a Japanese user's man shows it.
locale -a | grep -qix 'ja_JP\.utf-\?8' ||
    fault "the locale ja_JP.UTF-8 is missing (scripts/deps.sh makes it)"

for width in 64 72 80 100 120; do
    check "$en" C.UTF-8 "$width" no
    check "$ja" C.UTF-8 "$width" yes
    check "$ja" ja_JP.UTF-8 "$width" yes
done
echo "$failures failed"
[ "$failures" -eq 0 ] || fail "$failures checks of the manual pages"
