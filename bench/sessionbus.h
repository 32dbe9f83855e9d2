// The benchmark's own session bus.
#pragma once

#include "environment.h"
#include "startedprocess.h"

#include <string>

// A session bus for every program the benchmark starts, as on a desktop: without one, each
// launch would start a bus of its own.
struct SessionBus {
    StartedProcess process;
    std::string address;

    bool start(const Environment &env, int devNull);
};
