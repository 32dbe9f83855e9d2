// Start-up and peak memory against the one-label window, from launches in pairs.
#pragma once

#include "environment.h"

#include <string>
#include <vector>

class Screen;

// Launches of each program, interleaved in pairs: at least MinPairs, then more, a batch at a
// time, until the 95 % interval of the median ratio is no wider than MostSpread, up to
// MostPairs.
constexpr int MinPairs = 60;
constexpr int PairBatch = 30;
constexpr int MostPairs = 360;
constexpr double MostSpread = 0.10;

struct StartUpFigures {
    // Each launch's start-up in ms and peak resident set in KiB, in the order of the pairs.
    std::vector<double> luminadoMs, baselineMs;
    std::vector<long long> luminadoPeakKiB, baselinePeakKiB;
    // Each pair's ratio, luminado over baseline.
    std::vector<double> ratios;
    // Pixels of each first frame that differ from the committed picture, in ascending order,
    // and where the first frame that differs is kept (empty when none does).
    std::vector<long long> differing;
    std::string differingFrame;
    // The least board ink of the first frames, and the committed picture's.
    long long leastInk = -1;
    long long referenceInk = 0;
};

// Launches both programs on the display that screen watches, with env, until the figures are
// known; false, with a line on stderr, when a launch shows no frame or a first frame lacks the
// board's captions. keepPrefix names where a differing frame is kept.
bool measureStartUp(Screen &screen, const Environment &env, int devNull,
                    const std::string &keepPrefix, StartUpFigures &out);
