// The question's texts: the formulas, the pair line and the value prompt.
#include "formulas.h"

#include "core/drill.h"
#include "draws.h"
#include "fractions.h"
#include "numbertext.h"
#include "tablecells.h"

#include <QStringBuilder>

#include <cstdlib>

using namespace Qt::StringLiterals;

QString directFormulaTail(float a)
{
    // 1 and -1 are taken out first, because the general branches would write the digit 1 before χ.
    if (a == 1)
        return u"χ"_s;
    if (a == -1)
        return u" -χ"_s;
    if (a > 0)
        return u" "_s % WideText(a) % u"χ"_s;
    // Zero would also land here and get a minus, so callers pass a nonzero constant only.
    return u" -"_s % WideText(-a) % u"χ"_s;
}

void wholeDirectFormula(Drill &d, int most)
{
    Board &b = d.board;
    b.setCaption(Slot::Label2_0, u"ｙ ="_s);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    const float a = withDrawnSign(d, float(Int(d.NextRandom(), most, 1)));
    d.ConstantA = a;
    b.append(Slot::Label2_0, directFormulaTail(a));
}

bool unitFractionFormula(Drill &d)
{
    Board &b = d.board;
    b.setCaption(Slot::Label2_0, u"ｙ = "_s);
    b.show(Slot::Label2_1);
    b.show(Slot::Label2_2);
    const bool negative = drawsNegative(d);
    // The sign has to be written between the opening caption and the bar: a negative draw gives "ｙ
    // = -－χ".
    signFraction(b, FormulaFraction, negative, UnitFractionFormulaLefts);
    b.append(Slot::Label2_0, u"－χ"_s);
    b.setCaption(Slot::Label2_1, u"1"_s);
    return negative;
}

void directYFormula(Drill &d)
{
    Board &b = d.board;
    if (d.NextRandom() < 0.7f) {
        wholeDirectFormula(d, 6);
        return;
    }
    // A ConstantA of 0 marks a unit fraction for the code that reads the question back; FracNum
    // and FracDen then carry the constant.
    d.ConstantA = int16_t(0);
    d.FracNum = int16_t(unitFractionFormula(d) ? -1 : 1);
    const float den = float(Int(d.NextRandom(), 4, 2));
    d.FracDen = den;
    // unitFractionFormula shows this label but leaves its caption alone, so without this line an
    // earlier question's text would stand under the bar.
    b.setCaption(Slot::Label2_2, WideText(den));
}

void stackedConstantFormula(Board &b, bool negative, const QString &magnitude,
                            const SignedFractionLefts &lefts)
{
    b.setCaption(Slot::Label2_0, u"ｙ ="_s);
    b.show(Slot::Label2_1);
    b.show(Slot::Label2_2);
    b.setCaption(Slot::Label2_2, u"χ"_s);
    // The bar ends the formula line; a minus before it moves the whole fraction to the right.
    b.append(Slot::Label2_0, negative ? u" -"_s : u" "_s);
    b.append(Slot::Label2_0, u"－"_s);
    b.setCaption(Slot::Label2_1, magnitude);
    placeFractionLabels(b, FormulaFraction, negative, lefts);
}

void inverseFormula(Drill &d)
{
    d.TableRow = int16_t(Int(d.NextRandom(), 7, 0));
    // Column 0 of the row gives the constant before its sign, while the x values are read from
    // column 1 on. TableRow therefore has to keep this value for as long as the formula is on the
    // board.
    const int16_t a = withDrawnSign(d, wholeCell(d.InverseXTable, d.TableRow, 0));
    d.ConstantA = a;
    // The sign goes in separately as a flag, and the magnitude is taken in 64 bits so that it fits
    // for every int16_t.
    stackedConstantFormula(d.board, a < 0, wideDigits(std::abs(int64_t(a))),
                           YValueInverseFormulaLefts);
}

QString pairLine(const Number &x, const Number &y)
{
    // The closing "・" is the first of three dots; revealDots appends the other two to the same
    // line.
    return u"χ= "_s % signedWideText(x) % u" のとき ｙ= "_s % signedWideText(y) % u" ・"_s;
}

QString valuePrompt(const Number &x)
{
    return u"χ = "_s % signedWideText(x) % u" のとき ・"_s;
}
