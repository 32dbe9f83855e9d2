// The texts of signed numbers on the board.
#include "numbertext.h"

#include <QStringBuilder>

#include <type_traits>

#include <cstdint>
#include <variant>

using namespace Qt::StringLiterals;

QString signedWideText(const Number &v)
{
    return std::visit(
        [](auto x) -> QString {
            using Kind = decltype(x);
            if constexpr (std::is_integral_v<Kind>) {
                // Widened first, so that the magnitude of the most negative value fits.
                const int64_t wide = x;
                if (wide < 0)
                    return u"-"_s % wideDigits(-wide);
                return wideDigits(wide);
            } else {
                if (x < 0)
                    return u"-"_s % WideText(Kind(-x));
                return WideText(x);
            }
        },
        v);
}
