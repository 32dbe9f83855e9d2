// What each question kind runs: the board's presets and its question.
#pragma once

#include "core/task.h"
#include "questionkind.h"

#include <span>

class Controls;
class Drill;

struct ModeRow {
    QuestionKind kind;          // run when the kind's option button is selected
    void (*presets)(Drill &d);  // applied once, before the first question
    Task (*question)(Drill &d); // one question, with a mixed kind's coin and presets
};

// The rows in the order in which the option buttons are tested.
std::span<const ModeRow> ModeTable();

// The row a drill runs: the first, in the table's order, whose option button is selected; none
// where no button is.
const ModeRow *selectedMode(const Controls &controls);
