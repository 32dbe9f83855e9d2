// 反比例 / ｙの値f: the value of y = a / x at a new x in every question, for one formula per run.
#include "core/drill.h"
#include "questions.h"
#include "steps.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A row holds six different x, so each draw misses the excluded one with odds 5/6; the redraw
// still must end for any run of draws a generator can give. Should this many draws all hit the
// excluded x (odds 6^-64), the next column of the row that differs is taken instead.
constexpr int MostColumnDraws = 64;

// Draws TableCol until the x of the row differs from the magnitude of the last f-kind x.
int16_t drawFreshX(Drill &d)
{
    const int last = std::abs(int(d.LastValueX));
    for (int draw = 1; draw <= MostColumnDraws; ++draw) {
        d.TableCol = int16_t(Int(d.NextRandom(), 6, 1));
        const int16_t x = InverseTableX(d);
        if (x != last)
            return x;
    }
    const int16_t drawn = d.TableCol;
    for (int step = 1; step < 6; ++step) {
        d.TableCol = int16_t((drawn - 1 + step) % 6 + 1);
        const int16_t x = InverseTableX(d);
        if (x != last)
            return x;
    }
    d.TableCol = drawn;
    return InverseTableX(d);
}

// x as the 16-bit integer LastValueX keeps. x is whole and small; the guard only keeps a number
// that another kind's run left in ValueX from overflowing the conversion.
int16_t asInt16(const Number &value)
{
    const double x = std::trunc(ToDouble(value));
    if (!(x >= std::numeric_limits<int16_t>::min() && x <= std::numeric_limits<int16_t>::max()))
        return 0;
    return int16_t(x);
}

} // namespace

Task AskYValueFInverse(Drill &d)
{
    Board &b = d.board;
    ClearAnswer(d);
    if (d.QuestionNo == 1)
        InverseFormula(d);
    d.Cue();

    const int16_t x = WithDrawnSign(d, drawFreshX(d));
    d.ValueX = x;
    b.setCaption(Slot::Label3, ValuePrompt(x));
    co_await RevealPromptDots(d);

    // Read back now: a run started during the reveal may have drawn another question.
    if (d.Check1() != 0)
        InverseYAnswer(d);
    co_await Delay(d.PaceMs());
    d.LastValueX = asInt16(d.ValueX);
}
