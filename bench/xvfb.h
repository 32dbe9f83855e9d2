// The benchmark's own X server.
#pragma once

#include "environment.h"
#include "startedprocess.h"

#include <string>

// An Xvfb on a display of our own choosing, from :90 up, never one a person may be using; it
// names the display once it accepts clients. -noreset: the server stays as it is between
// launches.
struct Xvfb {
    StartedProcess process;
    std::string display;

    bool start(const Environment &env, int devNull);
};
