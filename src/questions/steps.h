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

// The formula y = a / x of the inverse y-value kinds: draws TableRow and the sign of its
// constant, keeps the constant in ConstantA and writes "ｙ = －" or "ｙ = -－" on Label2(0), the
// magnitude of a above the bar on Label2(1) and "χ" below it on Label2(2).
void InverseFormula(Drill &d);

// The x stored in the value tables at TableRow, TableCol (both kept inside the tables).
int16_t InverseTableX(const Drill &d);

// The first step of the prompt of the inverse y-value kinds: "χ = " or "χ = -", the digits of
// |x| and " のとき ・".
QString InversePrompt(int16_t x);

// The first wait after a prompt is written, then twice a further "・" on Label3 followed by cue
// and wait.
Task RevealPromptDots(Drill &d);

// The answer y = a / x of the inverse y-value kinds on Label4(0)-(2): its magnitude read from
// InverseYTable at TableRow, TableCol, its sign that of ValueX × ConstantA, all read afresh.
void InverseYAnswer(Drill &d);
