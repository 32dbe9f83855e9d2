// What every measured process runs in: the benchmark's own runtime folder, session bus and X
// server, and its client watching that display.
#pragma once

#include "environment.h"
#include "screen.h"
#include "sessionbus.h"
#include "xvfb.h"

#include <string>

struct Session {
    std::string runtimeDir;
    int devNull = -1;
    // Ours, with the folder, the bus and the display set and no Wayland.
    Environment env;
    SessionBus bus;
    Xvfb x;
    Screen screen;

    // Starts them all; false, with a line on stderr, when one cannot be had.
    bool start();
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    ~Session();
};
