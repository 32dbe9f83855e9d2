// 反比例 / 比例定数: the whole constant of y = a / x, shown as a stacked fraction over χ.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "places.h"
#include "questions.h"
#include "reveal.h"

#include <cmath>

Task AskConstantInverse(Drill &d)
{
    Board &b = d.board;
    clearAnswer(d);

    const float a = withDrawnSign(d, float(Int(d.NextRandom(), 9, 1)));
    d.ConstantA = a;

    stackedConstantFormula(b, a < 0, WideText(std::fabs(a)), ConstantInverseFormulaLefts);

    co_await revealPrompt(d, u"比例定数は ・", u"比例定数は ・・", u"比例定数は ・・・");

    if (d.Check1() != 0) {
        // Read back now: a run started during the reveal may have left another constant, even
        // the 0 of a unit fraction, which has no whole answer and leaves the line empty.
        const auto answer = float(toDouble(d.ConstantA));
        if (answer != 0)
            b.setCaption(Slot::Label4_0, constantAnswer(answer));
    }
    co_await Delay(d.PaceMs());
}
