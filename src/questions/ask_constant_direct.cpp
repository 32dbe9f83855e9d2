// 比例 / 比例定数: the constant of y = a·x, a whole number or a unit fraction.
#include "answers.h"
#include "core/drill.h"
#include "formulas.h"
#include "places.h"
#include "questions.h"
#include "reveal.h"

using namespace Qt::StringLiterals;

Task AskConstantDirect(Drill &d)
{
    Board &b = d.board;
    if (d.NextRandom() < 0.7f) {
        clearAnswer(d);
        wholeDirectFormula(d, 9);
    } else {
        d.ConstantA = int16_t(0);
        b.setCaption(Slot::Label4_0, QString());
        b.show(Slot::Label4_1);
        b.setLeft(Slot::Label4_1, ConstantDirectAnswerLefts.numerator);
        b.setCaption(Slot::Label4_1, QString());
        b.show(Slot::Label4_2);
        b.setLeft(Slot::Label4_2, ConstantDirectAnswerLefts.denominator);
        b.setCaption(Slot::Label4_2, QString());
        // The sign is kept by the numerator's place alone: the answer reads it back.
        unitFractionFormula(d);
        const float den = float(Int(d.NextRandom(), 8, 2));
        b.setCaption(Slot::Label2_2, WideText(den));
    }

    co_await revealPrompt(d, u"比例定数は ・", u"比例定数は ・・ ", u"比例定数は ・・・");

    if (d.Check1() != 0) {
        // Read back now: a run started during the reveal may have drawn another constant.
        const double a = toDouble(d.ConstantA);
        if (a != 0) {
            b.setCaption(Slot::Label4_0, constantAnswer(float(a)));
        } else {
            b.setCaption(Slot::Label4_0, b.left(Slot::Label2_1) == NegativeNumeratorLeft
                                             ? u"   -－"_s
                                             : u"     －"_s);
            b.setCaption(Slot::Label4_1, b.caption(Slot::Label2_1));
            b.setCaption(Slot::Label4_2, b.caption(Slot::Label2_2));
        }
    }
    co_await Delay(d.PaceMs());
}
