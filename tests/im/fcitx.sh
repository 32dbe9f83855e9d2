#!/bin/bash
# Runs a window test under the real input method of a Japanese desktop: fcitx5 with mozc, its
# Qt front end, an X server and a session bus of its own, under ja_JP.UTF-8, with mozc on from
# the start as a Japanese user has it. mozc refuses to run as root, so as root the session runs
# as an ordinary system user of its own, made here once, with no home (the session's home is a
# scratch folder); as any other user, as that user.
# Usage: fcitx.sh TEST_PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
user=luminado-im

if [ "$(id -u)" -eq 0 ] && [ -z "${LUMINADO_IM_INNER:-}" ]; then
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
        exit 1
    # Run from a copy the user can read, whatever the build tree's permissions.
    copy=$(mktemp -d)
    cp "$1" "$copy/" && chmod -R a+rX "$copy"
    status=0
    runuser -u "$user" -- env LUMINADO_IM_INNER=1 bash "$here/fcitx.sh" "$copy/$(basename "$1")" \
        "${@:2}" || status=$?
    # Whatever the session left running as that user (mozc's server forks away from it) ends
    # with it, by PID.
    for pid in $(ps -u "$user" -o pid=); do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$copy"
    exit "$status"
fi

. "$here/../desktop.sh"
trap stop_started EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# mozc as the one input method beside the keyboard, on whenever a text box has the focus.
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'CONFIG'
[Behavior]
ActiveByDefault=True
ShareInputState=No
CONFIG

start_xvfb 1280x1024x24 || fail "Xvfb did not start"
export LANG=ja_JP.UTF-8 LC_ALL= LANGUAGE=
export QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx

session() {
    fcitx5 >"$work/fcitx5.log" 2>&1 &
    local fcitx=$!
    if ! await dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:org.fcitx.Fcitx5; then
        tell_failure "fcitx5 did not come up on the session bus"
        stop_pids "$fcitx"
        return 1
    fi
    local status=0
    "$@" || status=$?
    stop_pids "$fcitx"
    [ "$status" -eq 0 ] || tell_failure --tail 40 "the test under fcitx5 failed"
    return "$status"
}
export -f session tell_failure await await_within now_us stop_pids
export work
status=0
dbus-run-session -- bash -c 'session "$@"' session "$@" || status=$?
exit "$status"
