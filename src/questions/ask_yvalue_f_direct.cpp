// 比例 / ｙの値f: the value of y at a new x every question, for one formula y = a·x kept for the
// whole run.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "questions.h"
#include "reveal.h"

Task AskYValueFDirect(Drill &d)
{
    clearAnswer(d);
    // The formula belongs to the run: questions 2.. show the one drawn at its first question.
    if (d.QuestionNo == 1)
        directYFormula(d);
    d.Cue();

    // Never the magnitude of the previous x of either f kind; LastValueX starts at 0, so the first
    // x is never 0.
    const float x =
        withDrawnSign(d, float(drawUnlikeLastX(d, 7, 0, [](int32_t drawn) { return drawn; })));
    d.ValueX = x;
    d.board.setCaption(Slot::Label3, valuePrompt(x));

    co_await revealDots(d, Slot::Label3, OpeningCue::Sounded);

    if (d.Check1() != 0)
        directYAnswer(d);
    co_await Delay(d.PaceMs());
    d.LastValueX = lastValueXOf(d.ValueX);
}
