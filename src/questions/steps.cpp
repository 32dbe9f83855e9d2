// Pieces that the question generators share.
#include "steps.h"

#include "core/board.h"
#include "core/drill.h"

#include <QStringBuilder>

#include <type_traits>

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
