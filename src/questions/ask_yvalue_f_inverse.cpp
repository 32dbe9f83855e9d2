// 反比例 / ｙの値f: the value of y = a / x at a new x in every question, for one formula per run.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "questions.h"
#include "reveal.h"

Task AskYValueFInverse(Drill &d)
{
    Board &b = d.board;
    clearAnswer(d);
    if (d.QuestionNo == 1)
        inverseFormula(d);
    d.Cue();

    // Never the magnitude of the previous x of either f kind.
    d.TableCol = int16_t(drawUnlikeLastX(d, 6, 1, [&d](int32_t col) {
        d.TableCol = int16_t(col);
        return int(inverseTableX(d));
    }));
    const int16_t x = withDrawnSign(d, inverseTableX(d));
    d.ValueX = x;
    b.setCaption(Slot::Label3, valuePrompt(x));
    co_await revealDots(d, Slot::Label3, OpeningCue::Sounded);

    // Read back now: a run started during the reveal may have drawn another question.
    if (d.Check1() != 0)
        inverseYAnswer(d);
    co_await Delay(d.PaceMs());
    d.LastValueX = lastValueXOf(d.ValueX);
}
