// The answer line: the answers that more than one generator writes, and its clearing.
#include "answers.h"

#include "core/board.h"
#include "core/drill.h"
#include "fractions.h"
#include "places.h"
#include "tablecells.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// y on the answer line alone. The fraction's labels are hidden again: a run started during the
// reveal may have left a fraction of its own there.
void wholeY(Board &b, bool negative, const QString &magnitude)
{
    b.setCaption(Slot::Label4_0, (negative ? u" ｙ = -"_s : u" ｙ = "_s) % magnitude);
    b.hide(Slot::Label4_1);
    b.hide(Slot::Label4_2);
}

// y as a fraction stacked over the bar that ends the answer line; a minus before the bar moves
// it to the right.
void fractionY(Board &b, bool negative, const QString &numerator, const QString &denominator)
{
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    b.setCaption(Slot::Label4_0, negative ? u" ｙ = -－"_s : u" ｙ = －"_s);
    placeFractionLabels(b, AnswerFraction, negative, YAnswerLefts);
    b.setCaption(Slot::Label4_1, numerator);
    b.setCaption(Slot::Label4_2, denominator);
}

} // namespace

void clearAnswer(Drill &d)
{
    Board &b = d.board;
    b.setCaption(Slot::Label4_0, QString());
    b.hide(Slot::Label4_1);
    b.hide(Slot::Label4_2);
}

QString constantAnswer(float a)
{
    if (a > 0)
        return u"     "_s % WideText(a);
    return u"    -"_s % WideText(-a);
}

void directYAnswer(Drill &d)
{
    Board &b = d.board;
    const double x = toDouble(d.ValueX);
    const double a = toDouble(d.ConstantA);
    if (a != 0) {
        const float y = float(x) * float(a);
        wholeY(b, y < 0, WideText(std::fabs(y)));
        return;
    }

    // Every number here is whole, but a run started during the reveal may have left values
    // beyond the question's own ranges, or no denominator at all (a constant question marks its
    // fraction with ConstantA 0 without one): then there is no answer to show.
    const double num = x * toDouble(d.FracNum);
    const double den = toDouble(d.FracDen);
    const int64_t p = std::llround(std::fabs(num));
    const int64_t q = std::llround(std::fabs(den));
    if (q == 0)
        return;
    const bool negative = num / den < 0;
    const int64_t g = std::gcd(p, q);
    if (q == g) {
        wholeY(b, negative, wideDigits(p / g));
        return;
    }
    fractionY(b, negative, wideDigits(p / g), wideDigits(q / g));
}

void inverseYAnswer(Drill &d)
{
    Board &b = d.board;
    // Column 0 holds the constant, not a y; the column of a question is 1-6.
    const Number &v = tableCell(d.InverseYTable, d.TableRow, std::max(int(d.TableCol), 1));
    const bool negative = toDouble(d.ValueX) * toDouble(d.ConstantA) < 0;
    const double value = toDouble(v);
    const double numerator = std::floor(value);
    if (numerator == value) {
        wholeY(b, negative, WideText(v));
        return;
    }
    // A coded fraction n.d: the denominator comes out of the double only up to its last bits
    // (2.3 gives 2.9999999999999982), and prints as the digit d through a double's 15 digits.
    fractionY(b, negative, WideText(numerator), WideText(10 * (value - numerator)));
}
