// The reveal steps of a question: a prompt written in three steps, and dots added to a line.
#pragma once

#include "core/board.h"
#include "core/task.h"

#include <QStringView>

class Drill;

// Three reveal steps of a prompt: each sounds the cue, writes its caption into Label3 and waits
// one pace.
Task revealPrompt(Drill &d, QStringView step1, QStringView step2, QStringView step3);

// Whether the first of the dot reveal's steps sounds the cue itself, or follows one the caller
// sounded.
enum class OpeningCue {
    Sound,   // a question line: the reveal's own cue, then the first wait
    Sounded, // a prompt: the caller has sounded it already
};

// Three reveal steps of a caption written already: a wait after the opening cue, then twice a
// further "・" on slot followed by cue and wait.
Task revealDots(Drill &d, Slot slot, OpeningCue opening);
