// One drill run: the presets, then the questions numbered from 第１問.
#pragma once

#include "core/task.h"

#include <cstdint>

class Drill;

// The number of the last question for an end value: its whole part, 0 below 1, and never more
// than a question number can count to.
int64_t lastQuestion(double endValue);

Task drillRun(Drill &d);
