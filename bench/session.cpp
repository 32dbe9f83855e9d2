// The session bus, the display and the folder they share, made and removed.
#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

bool Session::start()
{
    devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    char dir[] = "/tmp/luminado-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return false;
    }
    runtimeDir = dir;
    env.unset("WAYLAND_DISPLAY");
    env.set("QT_QPA_PLATFORM", "xcb");
    env.set("XDG_RUNTIME_DIR", runtimeDir);

    if (!bus.start(env, devNull)) {
        std::fprintf(stderr, "the session bus did not start\n");
        return false;
    }
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address);
    if (!x.start(env, devNull)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    env.set("DISPLAY", x.display);
    if (!screen.open(x.display)) {
        std::fprintf(stderr, "cannot watch %s for frames (no DAMAGE extension?)\n",
                     x.display.c_str());
        return false;
    }
    return true;
}

Session::~Session()
{
    // The folder holds what the bus and the launched programs leave in it (the bus's and the
    // sound library's folders): it goes whole, once nothing runs that writes to it.
    x.process.end();
    bus.process.end();
    std::error_code ignored;
    if (!runtimeDir.empty())
        std::filesystem::remove_all(runtimeDir, ignored);
    if (devNull >= 0)
        close(devNull);
}
