// 反比例 / 式: a pair x, y of y = a / x on one line, answered by the formula with a = x·y over χ.
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "fractions.h"
#include "places.h"
#include "questions.h"
#include "reveal.h"

#include <cmath>

using namespace Qt::StringLiterals;

Task AskFormulaInverse(Drill &d)
{
    Board &b = d.board;
    // Only the captions: the fraction slots keep the visibility an earlier question left.
    b.setCaption(Slot::Label4_0, QString());
    b.setCaption(Slot::Label4_1, QString());
    b.setCaption(Slot::Label4_2, QString());

    const float x = withDrawnSign(d, float(Int(d.NextRandom(), 5, 0) + 1), PairXNegativeOdds);
    d.ValueX = x;
    // ConstantA holds y of the pair here; the constant itself is never stored.
    const float y = withDrawnSign(d, float(Int(d.NextRandom(), 8, 1)));
    d.ConstantA = y;
    b.setCaption(Slot::Label2_0, pairLine(x, y));

    co_await revealDots(d, Slot::Label2_0, OpeningCue::Sound);

    if (d.Check1() != 0) {
        b.setCaption(Slot::Label4_0, u"ｙ= "_s);
        b.show(Slot::Label4_1);
        b.setCaption(Slot::Label4_1, QString());
        b.show(Slot::Label4_2);
        b.setCaption(Slot::Label4_2, u"χ"_s);
        // Read back now: a run started during the reveal may have left another pair.
        const float a = float(toDouble(d.ConstantA)) * float(toDouble(d.ValueX));
        if (a != 0) {
            signFraction(b, AnswerFraction, a < 0, FormulaInverseAnswerLefts);
            b.append(Slot::Label4_0, u"－"_s);
            b.setCaption(Slot::Label4_1, WideText(std::fabs(a)));
        }
    }
    co_await Delay(d.PaceMs());
}
