// 比例 / 式: a pair x, y of y = a·x on one line, answered by the formula with a whole or unit
// fraction constant.
#include "answers.h"
#include "core/drill.h"
#include "draws.h"
#include "formulas.h"
#include "fractions.h"
#include "places.h"
#include "questions.h"
#include "reveal.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

Task AskFormulaDirect(Drill &d)
{
    Board &b = d.board;
    clearAnswer(d);

    if (d.NextRandom() < 0.7f) {
        const float a = withDrawnSign(d, float(Int(d.NextRandom(), 9, 1)));
        d.ConstantA = a;
        const float x = withDrawnSign(d, float(Int(d.NextRandom(), 9, 0) + 1), PairXNegativeOdds);
        d.ValueX = x;
        b.setCaption(Slot::Label2_0, pairLine(x, x * a));
    } else {
        d.ConstantA = int16_t(0);
        const int16_t num = withDrawnSign(d, int16_t(1));
        d.FracNum = num;
        const auto den = float(Int(d.NextRandom(), 5, 2));
        d.FracDen = den;
        // x is a multiple of the denominator, so that y comes out whole.
        const float x = withDrawnSign(d, float(Int(d.NextRandom(), 3, 1)) * den, PairXNegativeOdds);
        d.ValueX = x;
        b.setCaption(Slot::Label2_0, pairLine(x, x * float(num) / den));
    }

    co_await revealDots(d, Slot::Label2_0, OpeningCue::Sound);

    if (d.Check1() != 0) {
        // Read back now: a run started during the reveal may have drawn another formula.
        const auto a = float(toDouble(d.ConstantA));
        if (a != 0) {
            b.setCaption(Slot::Label4_0, u"ｙ ="_s % directFormulaTail(a));
        } else {
            b.setCaption(Slot::Label4_0, u"ｙ= "_s);
            b.show(Slot::Label4_1);
            b.setCaption(Slot::Label4_1, QString());
            b.show(Slot::Label4_2);
            b.setCaption(Slot::Label4_2, QString());
            signFraction(b, AnswerFraction, toDouble(d.FracNum) < 0, FormulaDirectAnswerLefts);
            b.append(Slot::Label4_0, u"－χ"_s);
            b.setCaption(Slot::Label4_1, u"1"_s);
            b.setCaption(Slot::Label4_2, WideText(d.FracDen));
        }
    }
    co_await Delay(d.PaceMs());
}
