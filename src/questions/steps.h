// Pieces that the question generators share: the reveal steps and the texts of signed numbers.
#pragma once

#include "core/number.h"
#include "core/task.h"

#include <QString>
#include <QStringView>

class Drill;

// Three reveal steps of a prompt: each sounds the cue, writes its caption into Label3 and waits
// one pace.
Task RevealPrompt(Drill &d, QStringView step1, QStringView step2, QStringView step3);

// Three reveal steps of a question line: cue and wait, then twice a further "・" on Label2(0)
// followed by cue and wait.
Task RevealDots(Drill &d);

// What follows "ｙ =" in the formula y = a·x of a whole constant: "χ", " -χ", " ４χ", " -４χ".
QString DirectFormulaTail(float a);

// The answer line of a whole constant: five blanks and its digits, or four blanks and "-".
QString ConstantAnswer(float a);

// A whole number as the board writes it: the half-width "-" before the full-width digits of its
// magnitude, so that the minus is never full-width; zero has no sign. The kind is kept.
QString SignedWideText(const Number &v);

// The question line of the formula kinds: "χ= " x " のとき ｙ= " y " ・", both signed.
QString PairLine(const Number &x, const Number &y);
