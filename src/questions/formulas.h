// The question's texts: the formulas on the formula line, the pair line and the value prompt.
#pragma once

#include "core/board.h"
#include "core/number.h"
#include "places.h"

#include <QString>

class Drill;

// What follows "ｙ =" in the formula y = a·x of a whole constant: "χ", " -χ", " ４χ", " -４χ".
QString directFormulaTail(float a);

// The formula y = a·x of a whole constant ±1..most, drawn and kept in ConstantA as a single:
// "ｙ =" and its tail on Label2_0, the fraction's labels hidden.
void wholeDirectFormula(Drill &d, int most);

// The formula y = ±(1/d)·x of a unit fraction: "ｙ = " [-] "－χ" on Label2_0 with the half-width
// "1" above the bar and its denominator's slot below it, both shown; draws the sign, which moves
// the fraction to the right. Returns whether it is negative; the caller draws d.
bool unitFractionFormula(Drill &d);

// The formula y = a·x of the direct y-value kinds: draws a whole constant ±1..6, kept in ConstantA
// as a single and written as "ｙ =" and its tail, or a unit fraction ±1/d with d 2..5, kept as
// ConstantA 0, FracNum ±1 and FracDen d, written as "ｙ = －χ" or "ｙ = -－χ" with "1" above the
// bar and d below it.
void directYFormula(Drill &d);

// The formula y = ±|a| / x as a stacked fraction: "ｙ =" and " " or " -" then the bar on
// Label2_0, the magnitude of a above it on Label2_1 and "χ" below it on Label2_2, both shown, at
// the given Lefts.
void stackedConstantFormula(Board &b, bool negative, const QString &magnitude,
                            const SignedFractionLefts &lefts);

// The formula y = a / x of the inverse y-value kinds: draws TableRow and the sign of its
// constant, keeps the constant in ConstantA and writes "ｙ = －" or "ｙ = -－" on Label2_0, the
// magnitude of a above the bar on Label2_1 and "χ" below it on Label2_2.
void inverseFormula(Drill &d);

// The question line of the formula kinds: "χ= " x " のとき ｙ= " y " ・", both signed.
QString pairLine(const Number &x, const Number &y);

// The first step of the prompt of the y-value kinds: "χ = " or "χ = -", the digits of |x| and
// " のとき ・". A zero has no sign.
QString valuePrompt(const Number &x);