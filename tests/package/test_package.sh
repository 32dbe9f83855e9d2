#!/usr/bin/env bash
# Builds the Debian package from a build directory, installs it with apt, opens the installed
# program under a private X server, looks at its window, quits it and removes the package.
# Usage: test_package.sh BUILD_DIR. Exits 77 (skipped) when not root.
set -euo pipefail

build=$(cd "$1" && pwd)
. "$(dirname "$0")/../desktop.sh"
skip=77
title='比例と反比例　by Mirabo'

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root (apt-get install); run the tests as root"
    exit $skip
fi

# Two builds testing at once would install and remove the same package under each other.
exec 9>/run/lock/luminado-package-test.lock
flock -w 600 9 || fail "another package test holds /run/lock/luminado-package-test.lock"

if dpkg-query -W -f='${Status}\n' luminado 2>/dev/null | grep -q '^install ok installed$'; then
    echo "SKIP: luminado is already installed here; the test installs and removes it, so it"
    echo "      leaves an installed copy alone (remove it with: apt-get remove luminado)"
    exit $skip
fi

installed=
packages_before="$work/packages-before"

# The program and the window manager stop before the package goes, the X server and the scratch
# folder after it.
cleanup() {
    set +e
    stop_pids $app $wm_pid
    app= wm_pid=
    if [ -n "$installed" ]; then
        apt-get -o DPkg::Lock::Timeout=300 remove -y -q luminado >/dev/null
        # Whatever the install pulled in as a dependency goes too.
        dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' |
            sort >"$work/packages-after"
        extra=$(comm -13 "$packages_before" "$work/packages-after")
        # shellcheck disable=SC2086
        [ -n "$extra" ] && apt-get -o DPkg::Lock::Timeout=300 remove -y -q $extra >/dev/null
    fi
    stop_started
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The package is made as it is shipped: from an optimised build of its own, beside the build
# that runs the tests (which gives boardink).
source=$(cd "$(dirname "$0")/../.." && pwd)
package="$build/package-release"
echo "== building the package in $package"
cmake --build "$build" --target boardink
cmake -S "$source" -B "$package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMINADO_WERROR=ON \
    -DLUMINADO_TESTS=OFF -DLUMINADO_BENCH=OFF >/dev/null || fail "configure the package build"
cmake --build "$package" || fail "build the package"
rm -f "$package"/luminado_*.deb
(cd "$package" && cpack -G DEB) || fail "cpack"
deb=$(ls "$package"/luminado_*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "expected one package, got: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libpulse0 libcups2 \
    fonts-ipafont-gothic qt6-translations-l10n; do
    echo "$depends" | grep -Eq "(^|, )$p( |,|$)" || fail "Depends lacks $p"
done
[ "$(dpkg-deb -f "$deb" Package)" = luminado ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.00 ] || fail "version"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"
dpkg-deb -f "$deb" Recommends | grep -Eq '(^|, )qt6-wayland( |,|$)' || fail "Recommends lacks qt6-wayland"

# The installed tree as software centres read it: metainfo, its desktop entry and icons together.
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --no-net --pedantic "$work/tree" || fail "appstreamcli validate-tree"

# Debian's own checks of a package: no error and no warning.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
for f in usr/share/man/man1/luminado.1.gz usr/share/man/ja/man1/luminado.1.gz \
    usr/share/doc/luminado/changelog.gz; do
    [ -s "$work/tree/$f" ] || fail "the package lacks /$f"
done

echo "== installing $deb"
dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' |
    sort >"$packages_before"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q "$deb"
dpkg -s luminado | grep '^Installed-Size:'

for f in /usr/bin/luminado /usr/share/applications/jp.luminado.drill.desktop \
    /usr/share/metainfo/jp.luminado.drill.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/luminado.svg /usr/share/doc/luminado/copyright; do
    [ -s "$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png=/usr/share/icons/hicolor/${size}x${size}/apps/luminado.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png"
done
[ -x /usr/bin/luminado ] || fail "/usr/bin/luminado is not executable"
desktop-file-validate /usr/share/applications/jp.luminado.drill.desktop || fail "installed desktop entry"
if ldd /usr/bin/luminado | grep 'not found'; then fail "unresolved libraries"; fi
# The print dialog's module, where the program looks for it: the one file that links Qt's print
# support, which the program itself does not.
module=$(dpkg -L luminado | grep '/luminado/luminado_printdialog\.so$')
[ "$(echo "$module" | wc -l)" -eq 1 ] && [ -s "$module" ] || fail "the print dialog's module: '$module'"
case "$module" in /usr/lib/*) ;; *) fail "the print dialog's module outside /usr/lib: $module" ;; esac
if ldd "$module" | grep 'not found'; then fail "unresolved libraries of $module"; fi
ldd /usr/bin/luminado | grep -i printsupport && fail "/usr/bin/luminado links Qt's print support"

echo "== /usr/bin/luminado --worksheet, with no display"
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
nodisplay /usr/bin/luminado --worksheet list >"$work/kinds.txt" || fail "--worksheet list"
[ "$(wc -l <"$work/kinds.txt")" -eq 11 ] || fail "--worksheet list: $(cat "$work/kinds.txt")"
grep -qx $'yvalue-r-mixed\t比例と反比例・ｙの値R' "$work/kinds.txt" || fail "--worksheet list lacks yvalue-r-mixed"
nodisplay /usr/bin/luminado --worksheet constant-inverse --count 20 --paper B4 --seed 7 \
    -o "$work/sheet.pdf" || fail "--worksheet constant-inverse"
pdfinfo "$work/sheet.pdf" | grep -Eq '^Page size: +729 x 1032 pts' || fail "the sheet is not B4"
pdffonts "$work/sheet.pdf" | grep -Eq '^IPAPGothic .* yes +(yes|no) +yes ' ||
    fail "the face is not embedded: $(pdffonts "$work/sheet.pdf")"
pdftotext "$work/sheet.pdf" - | grep -q '第２０問' || fail "the sheet lacks 第２０問"
nodisplay /usr/bin/luminado --worksheet constant-inverse --count 0 -o "$work/none.pdf" 2>/dev/null &&
    fail "--count 0 was taken"
[ ! -e "$work/none.pdf" ] || fail "--count 0 left a file"

echo "== starting /usr/bin/luminado under Xvfb"
start_xvfb 1920x1080x24 || fail "Xvfb did not start"
echo "display $DISPLAY"

# Opens the window as COMMAND does (a line of the desktop entry, through a shell that execs it,
# so the PID is the program's), expects it SIZE (WxH) with the layout zoomed to fit, looks at it
# and quits it with 終了; NAME tags its screenshot in the build directory.
open_window() {
    local name=$1 size=$2 command=$3
    echo "== $name: $command"
    QT_QPA_PLATFORM=xcb PATH="/usr/bin:$PATH" sh -c "exec $command" >"$work/app.log" 2>&1 &
    app=$!

    local shown=0
    await_window "$app" || shown=$?
    [ "$shown" -ne 2 ] || fail "luminado exited"
    [ "$shown" -eq 0 ] || fail "no window named $title"
    echo "window $wid"

    # The desktop entry's StartupWMClass and Icon name this window; Qt may set the icon just
    # after the window appears.
    xprop -id "$wid" WM_CLASS | grep -q '= "luminado", "jp.luminado.drill"$' ||
        fail "WM_CLASS: $(xprop -id "$wid" WM_CLASS)"
    await_within 5 sh -c "xprop -id $wid -notype _NET_WM_ICON | grep -q 'Icon ([0-9]* x [0-9]*)'" ||
        fail "the window has no icon: $(xprop -id "$wid" _NET_WM_ICON | head -c 200)"

    local geometry x y w h
    geometry=$(xwininfo -id "$wid")
    x=$(echo "$geometry" | awk '/Absolute upper-left X/ { print $NF }')
    y=$(echo "$geometry" | awk '/Absolute upper-left Y/ { print $NF }')
    w=$(echo "$geometry" | awk '/Width:/ { print $NF }')
    h=$(echo "$geometry" | awk '/Height:/ { print $NF }')
    [ "${w}x${h}" = "$size" ] || fail "window is ${w}x${h}, not $size"

    # The screen until the window's first frame shows, read as the class sees it: every
    # caption of the board drawn in its colour, each fraction over its bar.
    local shot="$work/screen-$name.png" window="$work/window-$name.png" drawn=yes
    board_drawn() {
        import -display "$DISPLAY" -window root "$shot" &&
            convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$window" &&
            "$build/tests/boardink" "$window" >"$work/ink.txt"
    }
    await_within 10 board_drawn || drawn=
    cp "$shot" "$build/package-$name.png"
    cat "$work/ink.txt"
    [ -n "$drawn" ] || fail "the board is not drawn as it must be, see $build/package-$name.png"
    echo "quitting with 終了"
    # 終了 where it is drawn: the layout at its factor, centred in the window.
    xdotool mousemove --window "$wid" $(awk -v size="$size" 'BEGIN {
        split(size, d, "x"); s = d[1] / 1108; if (d[2] / 598 < s) s = d[2] / 598
        ox = int((d[1] - int(1108 * s + 0.5)) / 2); oy = int((d[2] - int(598 * s + 0.5)) / 2)
        print ox + int(1044 * s), oy + int(40 * s) }') click 1
    await_within 10 gone "$app" || fail "luminado still runs after 終了"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "luminado exited with $status"
}

entry=/usr/share/applications/jp.luminado.drill.desktop
exec_line() { awk -v group="[$1]" '/^\[/ { in_group = ($0 == group) } in_group && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$entry"; }
[ "$(exec_line 'Desktop Entry')" = luminado ] || fail "the entry runs $(exec_line 'Desktop Entry')"
open_window screen 1108x598 /usr/bin/luminado
# The projector action opens the window in full screen, which takes a window manager.
start_window_manager || fail "no window manager"
open_window projector 1920x1080 "$(exec_line 'Desktop Action projector')"
stop_pids "$wm_pid"
wm_pid=

echo "== removing the package"
installed=
apt-get -o DPkg::Lock::Timeout=300 remove -y -q luminado >/dev/null
[ ! -e /usr/bin/luminado ] || fail "/usr/bin/luminado left behind"
dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' |
    sort >"$work/packages-after"
extra=$(comm -13 "$packages_before" "$work/packages-after")
# shellcheck disable=SC2086
[ -z "$extra" ] || apt-get -o DPkg::Lock::Timeout=300 remove -y -q $extra >/dev/null
echo "PASS"
