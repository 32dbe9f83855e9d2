// 比例 / ｙの値R: the value of y at a given x, for a formula y = a·x drawn afresh every question.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "questions.h"
#include "reveal.h"

Task AskYValueRDirect(Drill &d)
{
    ClearAnswer(d);
    DirectYFormula(d);

    const float x = WithDrawnSign(d, float(Int(d.NextRandom(), 7, 0)));
    d.ValueX = x;
    d.board.setCaption(Slot::Label3, ValuePrompt(x));

    d.Cue();
    co_await RevealDots(d, Slot::Label3, OpeningCue::Sounded);

    // The answer reads the question back from the drill's state: a run started during the
    // reveal leaves its own last question there.
    if (d.Check1() != 0)
        DirectYAnswer(d);
    co_await Delay(d.PaceMs());
}
