// A window manager for a display of the benchmark's own.
#pragma once

#include "environment.h"
#include "startedprocess.h"

class Screen;

// openbox on the display that env names, as a desktop's window manager: full screen takes one.
struct WindowManager {
    StartedProcess process;

    // Starts it and waits until it manages the display that screen watches.
    bool start(const Environment &env, int devNull, Screen &screen);
};
