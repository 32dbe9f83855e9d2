// The first free display from :90 up.
#include "xvfb.h"

#include <cstdio>

bool Xvfb::start(const Environment &env, int devNull, const std::string &size)
{
    for (int number = 90; number < 140; ++number) {
        std::string ready;
        char name[16];
        std::snprintf(name, sizeof name, ":%d", number);
        process.hold(spawnReporting({"Xvfb", name, "-displayfd", "FD", "-screen", "0", size,
                                     "-nolisten", "tcp", "-noreset"},
                                    "FD", env, devNull, ready));
        // Xvfb writes the display number without the colon, so for ":90" the answer must be "90";
        // an empty answer, from an early exit or a timeout, moves on to the next number.
        if (process.pid() > 0 && ready == std::to_string(number)) {
            display = name;
            return true;
        }
        process.end(); // that display is taken: the next one
    }
    return false;
}
