// 比例 / ｙの値f: the value of y at a new x every question, for one formula y = a·x kept for the
// whole run.
#include "core/drill.h"
#include "questions.h"
#include "steps.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The x of a question as LastValueX keeps it; a run started during the reveal may have left an
// x of another kind in ValueX, so it is kept inside the range of a 16-bit integer.
int16_t lastX(const Number &x)
{
    return int16_t(std::clamp(ToDouble(x), -32768.0, 32767.0));
}

} // namespace

Task AskYValueFDirect(Drill &d)
{
    ClearAnswer(d);
    // The formula belongs to the run: questions 2.. show the one drawn at its first question.
    if (d.QuestionNo == 1)
        DirectYFormula(d);
    d.Cue();

    // Never the magnitude of the previous x of either f kind. At most one of the seven values is
    // excluded, so the redraw ends; LastValueX starts at 0, so the first x is never 0.
    const float previous = float(std::abs(int(d.LastValueX)));
    float x = 0;
    do
        x = float(Int(d.NextRandom(), 7, 0));
    while (x == previous);
    x = WithDrawnSign(d, x);
    d.ValueX = x;
    d.board.setCaption(Slot::Label3, ValuePrompt(x));

    co_await RevealPromptDots(d);

    if (d.Check1() != 0)
        DirectYAnswer(d);
    co_await Delay(d.PaceMs());
    d.LastValueX = lastX(d.ValueX);
}
