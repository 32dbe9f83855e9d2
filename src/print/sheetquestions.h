// A worksheet's questions: the drill's own run of a kind, made on a drill of the sheet's own.
#pragma once

#include "core/board.h"

#include <array>
#include <cstdint>
#include <vector>

// The board's slots as one question left them.
using BoardPicture = std::array<SlotState, SlotCount>;

// The boards of a drill run of the kind of that option button, count questions long, with
// answers shown, on draws seeded with seed: each board as it stands at its question's last wait.
// The run is the one the window's スタート makes, on a drill session of its own (its board, a
// clock that never waits, draws seeded with seed), so a drill in the window is neither disturbed
// nor read; a drill in the window whose sheet number is seed asks the same questions, once the
// sheet's draws start from the x of the f-kind question before that drill, lastValueX (0 in a
// window just opened).
std::vector<BoardPicture> sheetQuestions(int option, int count, uint32_t seed,
                                         int16_t lastValueX = 0);
