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

    // size is the screen's, as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
    bool start(const Environment &env, int devNull, const std::string &size = "1280x1024x24");
};
