#!/bin/bash
# The real program on a machine without a Japanese face (fontconfig given DejaVu's folder alone):
# the window says so in a message that names the package, and so does one line on stderr; the
# worksheet command writes nothing, leaves the file already there as it was, and ends with
# status 1 and one line naming the package. Run it under tests/xvfb.sh.
# Usage: missingface.sh LUMINADO
set -u
program=$1
. "$(dirname "$0")/../desktop.sh"
trap stop_started EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR LANGUAGE
package=fonts-ipafont-gothic

dejavu=$(fc-list -f '%{file}\n' 'DejaVu Sans' | head -n 1)
[ -n "$dejavu" ] || fail "no DejaVu Sans to draw in"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$(dirname "$dejavu")</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf
fc-list : family | grep -qi gothic && fail "the machine without a Japanese face still lists one"

# The worksheet command: locale, where the sheet goes.
while read -r locale target; do
    echo "== --worksheet under $locale to $target"
    printf 'the sheet of last week\n' >"$work/old.pdf"
    rm -f "$work/new.pdf"
    status=0
    (cd "$work" && LC_ALL=$locale LANG=$locale "$program" --worksheet formula-direct --count 3 \
        -o "$target" >"$work/stdout.log" 2>"$work/stderr.log") || status=$?
    [ "$status" -eq 1 ] || fail "$locale, $target: exit status $status, not 1"
    [ "$(wc -l <"$work/stderr.log")" -eq 1 ] || fail "$locale, $target: not one line on stderr"
    grep -q "$package" "$work/stderr.log" || fail "$locale, $target: the package is not named"
    [ -s "$work/stdout.log" ] && fail "$locale, $target: something was written to stdout"
    [ -e "$work/new.pdf" ] && fail "$locale, $target: a sheet was written"
    [ "$(cat "$work/old.pdf")" = 'the sheet of last week' ] ||
        fail "$locale, $target: the file already there was changed"
    compgen -G "$work/*.pdf.*" >/dev/null && fail "$locale, $target: a temporary file was left"
    cat "$work/stderr.log"
done <<'EOF'
C.UTF-8 new.pdf
ja_JP.UTF-8 new.pdf
C.UTF-8 old.pdf
ja_JP.UTF-8 -
EOF

# The window: open, with a message over it that names the package.
for locale in C.UTF-8 ja_JP.UTF-8; do
    echo "== the window under $locale"
    LC_ALL=$locale LANG=$locale "$program" >"$work/app.log" 2>&1 &
    app=$!
    await xdotool search --onlyvisible --name "by Mirabo$" || fail "$locale: no window"
    await xdotool search --onlyvisible --name '^luminado$' || fail "$locale: no message"
    notice=$(xdotool search --onlyvisible --name '^luminado$' | head -n 1)
    # Its text is drawn: the package's name and the English reading take some dark ink.
    import -window "$notice" "$work/notice.png" || fail "$locale: the message cannot be read"
    ink=$(convert "$work/notice.png" -colorspace gray -threshold 40% -negate \
        -format '%[fx:int(mean * w * h + 0.5)]' info:)
    echo "the message: $(identify -format '%wx%h' "$work/notice.png"), $ink dark pixels"
    [ "$ink" -gt 1000 ] || fail "$locale: the message shows no text"
    [ "$(grep -c "$package" "$work/app.log")" -eq 1 ] ||
        fail "$locale: not one line on stderr naming the package"
    grep "$package" "$work/app.log"
    stop_pids "$app"
    app=
done
echo PASS
