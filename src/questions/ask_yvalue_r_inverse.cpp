// 反比例 / ｙの値R: the value of y = a / x at one x, with a fresh constant for every question.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "questions.h"
#include "reveal.h"

Task AskYValueRInverse(Drill &d)
{
    Board &b = d.board;
    clearAnswer(d);
    inverseFormula(d);
    d.Cue();

    d.TableCol = int16_t(Int(d.NextRandom(), 6, 1));
    const int16_t x = withDrawnSign(d, inverseTableX(d));
    d.ValueX = x;
    b.setCaption(Slot::Label3, valuePrompt(x));

    // The formula's cue is followed at once by the prompt's: four cues against three waits.
    d.Cue();
    co_await revealDots(d, Slot::Label3, OpeningCue::Sounded);

    // Read back now: a run started during the reveal may have drawn another question.
    if (d.Check1() != 0)
        inverseYAnswer(d);
    co_await Delay(d.PaceMs());
}
