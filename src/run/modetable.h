// Which question kind each option button runs, and how the board is set up for it.
#pragma once

#include "core/task.h"

#include <span>

class Drill;

struct ModeRow {
    int option;                 // index of its Option1 button
    void (*presets)(Drill &d);  // applied once, before the first question
    Task (*question)(Drill &d); // one question, with a mixed kind's coin and presets
};

// The rows in the order in which the option buttons are tested.
std::span<const ModeRow> ModeTable();
