// The drills the benchmark runs in its children, and what each of them gives.
#pragma once

#include "environment.h"

#include <string>
#include <vector>

struct DrillFigures {
    double wall = 0;            // seconds of the measured span
    double procCpu = 0;         // utime+stime over it, /proc's reading
    double clockCpu = 0;        // the same by the process's CPU clock
    std::vector<double> lateUs; // each wait's lateness, ascending
    // Why the drill gives no CPU figure (no text on its board, no output); empty when it gives
    // one.
    std::string refused;

    double share() const;      // per cent of a core by /proc
    double clockShare() const; // the same by the CPU clock
};

// Runs the paced drill as a child of self, with env.
DrillFigures measureDrill(const std::string &self, const Environment &env, int devNull);

struct GrowthFigures {
    double residentBytes = 0, anonymousBytes = 0, heapBytes = 0; // growth of each
    double questions = 0;
    double seconds = 0;
};

// Memory growth over a long drill at pace 0, run as a child of self on env's display.
GrowthFigures measureGrowth(const std::string &self, const Environment &env, int devNull);
