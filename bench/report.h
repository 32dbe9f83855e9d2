// The benchmark's table.
#pragma once

#include "drills.h"
#include "startuppairs.h"

#include <string>
#include <vector>

struct Figures {
    std::string display;
    long cores = 0;
    double loadBefore = -1, loadAfterLaunches = -1, loadAtEnd = -1;
    StartUpFigures startUp;
    // The first: answers off at 1x, whose waits' lateness the table gives.
    std::vector<DrillFigures> drills;
    GrowthFigures growth;
};

// Prints the table on stdout, in Markdown, each figure beside its target, and the samples
// behind it after it.
void printReport(const Figures &f);
