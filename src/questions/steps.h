// Pieces that the question generators share: the reveal steps, drawn signs, the texts of signed
// numbers and the places of fractions.
#pragma once

#include "core/board.h"
#include "core/number.h"
#include "core/task.h"
#include "places.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

class Drill;

// The odds of a drawn sign being negative, for every number but the x of a pair line.
inline constexpr float NegativeOdds = 0.4f;
// The x of a pair line is negative half the time.
inline constexpr float PairXNegativeOdds = 0.5f;

// Draws a sign: negative for a draw below odds.
bool DrawsNegative(Drill &d, float odds = NegativeOdds);

// A magnitude with a drawn sign. A magnitude drawn in the call is drawn before the sign.
template <typename T> T WithDrawnSign(Drill &d, T magnitude, float odds = NegativeOdds)
{
    return DrawsNegative(d, odds) ? T(-magnitude) : magnitude;
}

// The labels of a fraction stacked over the bar that ends a line.
struct FractionSlots {
    Slot line;
    Slot numerator;
    Slot denominator;
};
inline constexpr FractionSlots FormulaFraction{Slot::Label2_0, Slot::Label2_1, Slot::Label2_2};
inline constexpr FractionSlots AnswerFraction{Slot::Label4_0, Slot::Label4_1, Slot::Label4_2};

// Stands a fraction's numerator and denominator at the Lefts for its sign.
void PlaceFraction(Board &b, const FractionSlots &f, bool negative,
                   const SignedFractionLefts &lefts);

// The sign of a fraction on a line that goes on to its bar: a minus written onto the line when
// it is negative, and the fraction stood at the Lefts for its sign.
void SignFraction(Board &b, const FractionSlots &f, bool negative,
                  const SignedFractionLefts &lefts);

// Three reveal steps of a prompt: each sounds the cue, writes its caption into Label3 and waits
// one pace.
Task RevealPrompt(Drill &d, QStringView step1, QStringView step2, QStringView step3);

// Three reveal steps of a question line: cue and wait, then twice a further "・" on Label2_0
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
// constant, keeps the constant in ConstantA and writes "ｙ = －" or "ｙ = -－" on Label2_0, the
// magnitude of a above the bar on Label2_1 and "χ" below it on Label2_2.
void InverseFormula(Drill &d);

// The x stored in the value tables at TableRow, TableCol (both kept inside the tables).
int16_t InverseTableX(const Drill &d);

// The first step of the prompt of the y-value kinds: "χ = " or "χ = -", the digits of |x| and
// " のとき ・". A zero has no sign.
QString ValuePrompt(const Number &x);

// The formula y = ±(1/d)·x of a unit fraction: "ｙ = " [-] "－χ" on Label2_0 with the half-width
// "1" above the bar and its denominator's slot below it, both shown; draws the sign, which moves
// the fraction to the right. Returns whether it is negative; the caller draws d.
bool UnitFractionFormula(Drill &d);

// The formula y = ±|a| / x as a stacked fraction: "ｙ =" and " " or " -" then the bar on
// Label2_0, the magnitude of a above it on Label2_1 and "χ" below it on Label2_2, both shown, at
// the given Lefts.
void StackedConstantFormula(Board &b, bool negative, const QString &magnitude,
                            const SignedFractionLefts &lefts);

// Draws one of first .. first + count - 1 until the value valueOf gives for it differs from the
// magnitude of LastValueX, the x of the latest f-kind question, and returns the one drawn. At most
// one of them has that value, so a draw misses it with odds (count - 1) / count; the redraw must
// still end for any run of draws a generator can give: should MostUnlikeDraws draws in a row all
// hit it (odds 6^-64 at worst), the next one after the last drawn that differs is taken instead.
int32_t DrawUnlikeLastX(Drill &d, int count, int first, const std::function<int(int32_t)> &valueOf);
inline constexpr int MostUnlikeDraws = 64;

// x as the 16-bit integer LastValueX keeps, written at the end of an f-kind question. Every kind's
// x is whole and small; the guard only keeps a value that no kind writes from overflowing the
// conversion: one out of range reads 0.
int16_t LastValueXOf(const Number &x);

// The first wait after a prompt is written, then twice a further "・" on Label3 followed by cue
// and wait.
Task RevealPromptDots(Drill &d);

// The answer y = a / x of the inverse y-value kinds on Label4_0 to Label4_2: its magnitude read
// from InverseYTable at TableRow, TableCol, its sign that of ValueX × ConstantA, all read afresh.
void InverseYAnswer(Drill &d);

// Empties the answer: Label4_0 blank, Label4_1 and Label4_2 hidden.
void ClearAnswer(Drill &d);

// The formula y = a·x of a whole constant ±1..most, drawn and kept in ConstantA as a single:
// "ｙ =" and its tail on Label2_0, the fraction's labels hidden.
void WholeDirectFormula(Drill &d, int most);

// The formula y = a·x of the direct y-value kinds: draws a whole constant ±1..6, kept in ConstantA
// as a single and written as "ｙ =" and its tail, or a unit fraction ±1/d with d 2..5, kept as
// ConstantA 0, FracNum ±1 and FracDen d, written as "ｙ = －χ" or "ｙ = -－χ" with "1" above the
// bar and d below it.
void DirectYFormula(Drill &d);

// The answer y = a·x of the direct y-value kinds on Label4_0 to Label4_2, from ConstantA, FracNum,
// FracDen and ValueX read afresh: a whole y on the answer line alone, a fractional one in lowest
// terms stacked over the bar that ends the line.
void DirectYAnswer(Drill &d);
