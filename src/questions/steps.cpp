// Pieces that the question generators share.
#include "steps.h"

#include "core/board.h"
#include "core/drill.h"

#include <QStringBuilder>

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <variant>

using namespace Qt::StringLiterals;

Task RevealPrompt(Drill &d, QStringView step1, QStringView step2, QStringView step3)
{
    const QStringView steps[] = {step1, step2, step3};
    for (QStringView step : steps) {
        d.Cue();
        d.board.setCaption(Slot::Label3, step.toString());
        co_await Delay(d.PaceMs());
    }
}

Task RevealDots(Drill &d)
{
    d.Cue();
    co_await Delay(d.PaceMs());
    for (int dot = 2; dot <= 3; ++dot) {
        d.board.append(Slot::Label2_0, u"・"_s);
        d.Cue();
        co_await Delay(d.PaceMs());
    }
}

bool DrawsNegative(Drill &d, float odds)
{
    return d.NextRandom() < odds;
}

void PlaceFraction(Board &b, const FractionSlots &f, bool negative,
                   const SignedFractionLefts &lefts)
{
    b.setLeft(f.numerator, lefts.of(negative).numerator);
    b.setLeft(f.denominator, lefts.of(negative).denominator);
}

void SignFraction(Board &b, const FractionSlots &f, bool negative, const SignedFractionLefts &lefts)
{
    if (negative)
        b.append(f.line, u"-"_s);
    PlaceFraction(b, f, negative, lefts);
}

QString DirectFormulaTail(float a)
{
    if (a == 1)
        return u"χ"_s;
    if (a == -1)
        return u" -χ"_s;
    if (a > 0)
        return u" "_s % WideText(a) % u"χ"_s;
    return u" -"_s % WideText(-a) % u"χ"_s;
}

QString ConstantAnswer(float a)
{
    if (a > 0)
        return u"     "_s % WideText(a);
    return u"    -"_s % WideText(-a);
}

QString SignedWideText(const Number &v)
{
    return std::visit(
        [](auto x) -> QString {
            using Kind = decltype(x);
            if constexpr (std::is_integral_v<Kind>) {
                // Widened first, so that the magnitude of the most negative value fits.
                const int64_t wide = x;
                if (wide < 0)
                    return u"-"_s % WideDigits(-wide);
                return WideDigits(wide);
            } else {
                if (x < 0)
                    return u"-"_s % WideText(Kind(-x));
                return WideText(x);
            }
        },
        v);
}

QString PairLine(const Number &x, const Number &y)
{
    return u"χ= "_s % SignedWideText(x) % u" のとき ｙ= "_s % SignedWideText(y) % u" ・"_s;
}

namespace {

constexpr int LastIndex = 6;

const Number &tableCell(const ValueTable &table, int row, int col)
{
    return table[std::size_t(std::clamp(row, 0, LastIndex))]
                [std::size_t(std::clamp(col, 0, LastIndex))];
}

int16_t wholeCell(const ValueTable &table, int row, int col)
{
    const int16_t *value = std::get_if<int16_t>(&tableCell(table, row, col));
    return value ? *value : int16_t(0);
}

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
    PlaceFraction(b, AnswerFraction, negative, YAnswerLefts);
    b.setCaption(Slot::Label4_1, numerator);
    b.setCaption(Slot::Label4_2, denominator);
}

} // namespace

void InverseFormula(Drill &d)
{
    d.TableRow = int16_t(Int(d.NextRandom(), 7, 0));
    const int16_t a = WithDrawnSign(d, wholeCell(d.InverseXTable, d.TableRow, 0));
    d.ConstantA = a;
    StackedConstantFormula(d.board, a < 0, WideDigits(std::abs(int64_t(a))),
                           YValueInverseFormulaLefts);
}

void StackedConstantFormula(Board &b, bool negative, const QString &magnitude,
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
    PlaceFraction(b, FormulaFraction, negative, lefts);
}

int16_t InverseTableX(const Drill &d)
{
    return wholeCell(d.InverseXTable, d.TableRow, d.TableCol);
}

QString ValuePrompt(const Number &x)
{
    return u"χ = "_s % SignedWideText(x) % u" のとき ・"_s;
}

int32_t DrawUnlikeLastX(Drill &d, int count, int first, const std::function<int(int32_t)> &valueOf)
{
    const int last = std::abs(int(d.LastValueX));
    int32_t drawn = first;
    for (int draw = 1; draw <= MostUnlikeDraws; ++draw) {
        drawn = Int(d.NextRandom(), count, first);
        if (valueOf(drawn) != last)
            return drawn;
    }
    for (int step = 1; step < count; ++step) {
        const int32_t next = first + (drawn - first + step) % count;
        if (valueOf(next) != last)
            return next;
    }
    return drawn;
}

int16_t LastValueXOf(const Number &x)
{
    const double whole = std::trunc(ToDouble(x));
    if (!(whole >= std::numeric_limits<int16_t>::min() &&
          whole <= std::numeric_limits<int16_t>::max()))
        return 0;
    return int16_t(whole);
}

Task RevealPromptDots(Drill &d)
{
    co_await Delay(d.PaceMs());
    for (int dot = 2; dot <= 3; ++dot) {
        d.board.append(Slot::Label3, u"・"_s);
        d.Cue();
        co_await Delay(d.PaceMs());
    }
}

void InverseYAnswer(Drill &d)
{
    Board &b = d.board;
    // Column 0 holds the constant, not a y; the column of a question is 1-6.
    const Number &v = tableCell(d.InverseYTable, d.TableRow, std::max(int(d.TableCol), 1));
    const bool negative = ToDouble(d.ValueX) * ToDouble(d.ConstantA) < 0;
    const double value = ToDouble(v);
    const double numerator = std::floor(value);
    if (numerator == value) {
        wholeY(b, negative, WideText(v));
        return;
    }
    // A coded fraction n.d: the denominator comes out of the double only up to its last bits
    // (2.3 gives 2.9999999999999982), and prints as the digit d through a double's 15 digits.
    fractionY(b, negative, WideText(numerator), WideText(10 * (value - numerator)));
}

void ClearAnswer(Drill &d)
{
    Board &b = d.board;
    b.setCaption(Slot::Label4_0, QString());
    b.hide(Slot::Label4_1);
    b.hide(Slot::Label4_2);
}

void WholeDirectFormula(Drill &d, int most)
{
    Board &b = d.board;
    b.setCaption(Slot::Label2_0, u"ｙ ="_s);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    const float a = WithDrawnSign(d, float(Int(d.NextRandom(), most, 1)));
    d.ConstantA = a;
    b.append(Slot::Label2_0, DirectFormulaTail(a));
}

void DirectYFormula(Drill &d)
{
    Board &b = d.board;
    if (d.NextRandom() < 0.7f) {
        WholeDirectFormula(d, 6);
        return;
    }
    d.ConstantA = int16_t(0);
    d.FracNum = int16_t(UnitFractionFormula(d) ? -1 : 1);
    const float den = float(Int(d.NextRandom(), 4, 2));
    d.FracDen = den;
    b.setCaption(Slot::Label2_2, WideText(den));
}

bool UnitFractionFormula(Drill &d)
{
    Board &b = d.board;
    b.setCaption(Slot::Label2_0, u"ｙ = "_s);
    b.show(Slot::Label2_1);
    b.show(Slot::Label2_2);
    const bool negative = DrawsNegative(d);
    SignFraction(b, FormulaFraction, negative, UnitFractionFormulaLefts);
    b.append(Slot::Label2_0, u"－χ"_s);
    b.setCaption(Slot::Label2_1, u"1"_s);
    return negative;
}

void DirectYAnswer(Drill &d)
{
    Board &b = d.board;
    const double x = ToDouble(d.ValueX);
    const double a = ToDouble(d.ConstantA);
    if (a != 0) {
        const float y = float(x) * float(a);
        wholeY(b, y < 0, WideText(std::fabs(y)));
        return;
    }

    // Every number here is whole, but a run started during the reveal may have left values
    // beyond the question's own ranges, or no denominator at all (a constant question marks its
    // fraction with ConstantA 0 without one): then there is no answer to show.
    const double num = x * ToDouble(d.FracNum);
    const double den = ToDouble(d.FracDen);
    const int64_t p = std::llround(std::fabs(num));
    const int64_t q = std::llround(std::fabs(den));
    if (q == 0)
        return;
    const bool negative = num / den < 0;
    const int64_t g = std::gcd(p, q);
    if (q == g) {
        wholeY(b, negative, WideDigits(p / g));
        return;
    }
    fractionY(b, negative, WideDigits(p / g), WideDigits(q / g));
}
