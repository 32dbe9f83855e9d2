// dbus-daemon, which prints its address once it listens.
#include "sessionbus.h"

bool SessionBus::start(const Environment &env, int devNull)
{
    process.hold(spawnReporting({"dbus-daemon", "--session", "--nofork", "--print-address=FD"},
                                "FD", env, devNull, address));
    return process.pid() > 0 && !address.empty();
}
