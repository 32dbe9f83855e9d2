# The desktop session that a screen reader needs, for the accessibility tests; sourced, not run,
# after desktop.sh, by a script that ends with stop_session. Its X server is desktop.sh's
# (start_xvfb).

bus_pid= launcher_pid= a11y_bus_pid= registry_pid=

# Stops the script's own processes (the PIDs given, in that order), then what is started here,
# all by PID, and removes $work.
stop_session() {
    stop_pids "$@" $registry_pid $launcher_pid $a11y_bus_pid $bus_pid $xvfb_pid
    rm -rf "$work"
}

has_owner() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}

registry_up() {
    dbus-send "--bus=$a11y" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry | grep -q true
}

# The session bus, and on it the accessibility bus with its registry. The session bus starts no
# services of its own: everything on it is started here. Sets DBUS_SESSION_BUS_ADDRESS and a11y,
# the accessibility bus's address.
start_accessibility() {
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
    cat >"$work/session.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/session-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    local bus
    bus=$(dbus-daemon "--config-file=$work/session.conf" --fork --print-address=1 --print-pid=1 \
        2>"$work/dbus.log") || fail "dbus-daemon did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")

    # The launcher owns org.a11y.Bus and runs the accessibility bus.
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/launcher.log" &
    launcher_pid=$!
    await has_owner org.a11y.Bus || fail "at-spi-bus-launcher did not take org.a11y.Bus"
    a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d ' ')
    [ -n "$a11y" ] || fail "no accessibility bus address"
    a11y_bus_pid=$(dbus-send "--bus=$a11y" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.freedesktop.DBus | awk '{print $NF}')

    # Started here rather than by the accessibility bus, so that its PID is known.
    /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
    registry_pid=$!
    await registry_up || fail "at-spi2-registryd did not start"
}

# No cue may reach a real sound server or start one.
no_sound() {
    printf 'autospawn = no\n' >"$work/pulse-client.conf"
    export PULSE_CLIENTCONFIG="$work/pulse-client.conf" PULSE_SERVER="unix:$work/no-sound"
}

# After 終了: the program whose PID is in program_pid ends by itself within ten seconds, with
# status 0 and without a message (where the desktop lacks a service, here the screen saver, it
# says nothing of it).
program_ended_well() {
    await gone "$program_pid"
    gone "$program_pid" || fail "the program did not end after 終了"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ -s "$work/program.log" ] && fail "the program printed messages"
    return 0
}
