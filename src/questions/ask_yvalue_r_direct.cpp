// 比例 / ｙの値R: the value of y at a given x, for a formula y = a·x drawn afresh every question.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "questions.h"
#include "reveal.h"

Task AskYValueRDirect(Drill &d)
{
    clearAnswer(d);
    directYFormula(d);

    const float x = withDrawnSign(d, float(Int(d.NextRandom(), 7, 0)));
    d.ValueX = x;
    d.board.setCaption(Slot::Label3, valuePrompt(x));

    d.Cue();
    co_await revealDots(d, Slot::Label3, OpeningCue::Sounded);

    // The answer reads the question back from the drill's state: a run started during the
    // reveal leaves its own last question there.
    if (d.Check1() != 0)
        directYAnswer(d);
    co_await Delay(d.PaceMs());
}
