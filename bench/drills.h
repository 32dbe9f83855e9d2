// The drills the benchmark runs in its children, and what each of them gives.
#pragma once

#include "environment.h"

#include <string>
#include <vector>

// How a paced drill is run: answers shown or not, and in the window at 1x on the benchmark's
// display or in full screen on a display of its own of the given size, under a window manager.
struct DrillSetting {
    bool answers = false;
    int screenWidth = 0; // 0: the window at 1x
    int screenHeight = 0;
    double targetPercent = -1; // of a core; below 0 where there is none
    bool fullScreen() const { return screenWidth > 0; }
    // What sets it apart from the drill with answers off at 1x, after a comma: ", answers on,
    // full screen 1920 × 1080"; empty for that drill.
    std::string differences() const;
};

struct DrillFigures {
    DrillSetting setting;
    double wall = 0;     // seconds of the measured span
    double procCpu = 0;  // utime+stime over it, /proc's reading
    double clockCpu = 0; // the same by the process's CPU clock
    double scale = 0;    // the factor the layout was drawn at
    int windowWidth = 0;
    int windowHeight = 0;
    std::vector<double> lateUs; // each wait's lateness, ascending
    // Why the drill gives no CPU figure (no text on its board, not in full screen, no output);
    // empty when it gives one.
    std::string refused;

    double share() const;      // per cent of a core by /proc; NaN when refused
    double clockShare() const; // the same by the CPU clock
};

// Runs the drill as a child of self, with env (whose display is the benchmark's at 1x).
DrillFigures measureDrill(const std::string &self, const DrillSetting &setting,
                          const Environment &env, int devNull);

struct GrowthFigures {
    double residentBytes = 0, anonymousBytes = 0, heapBytes = 0; // growth of each
    double questions = 0;
    double seconds = 0;
};

// Memory growth over a long drill at pace 0, run as a child of self on env's display.
GrowthFigures measureGrowth(const std::string &self, const Environment &env, int devNull);
