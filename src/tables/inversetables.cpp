// The inverse-proportion value tables: for each of seven constants a, six values of x and the
// matching y = a / x.
#include "inversetables.h"

#include "core/drill.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr int Size = 7;

// Column 0 is the constant a; columns 1-6 are six rising values of x for that a.
constexpr int16_t XValues[Size][Size] = {
    {2, 1, 2, 3, 4, 5, 6},   {4, 1, 2, 4, 6, 8, 12},  {6, 1, 2, 3, 4, 6, 12},
    {8, 1, 2, 4, 8, 10, 16}, {9, 1, 3, 6, 9, 12, 18}, {10, 1, 2, 5, 10, 15, 20},
    {12, 1, 2, 3, 4, 6, 12},
};

// y = a / x of the same cell in lowest terms. A fraction n/d is coded as the decimal n.d, the
// numerator before the point and the one-digit denominator after it; whole numbers have no
// decimal digit.
constexpr double YCodes[Size][Size] = {
    {2, 2, 1, 2.3, 1.2, 2.5, 1.3}, {4, 4, 2, 1, 2.3, 1.2, 1.3}, {6, 6, 3, 2, 3.2, 1, 1.2},
    {8, 8, 4, 2, 1, 4.5, 1.2},     {9, 9, 3, 3.2, 1, 3.4, 1.2}, {10, 10, 5, 2, 1, 2.3, 1.2},
    {12, 12, 6, 4, 3, 2, 1},
};

} // namespace

void fillInverseTables(Drill &d)
{
    for (std::size_t row = 0; row < Size; ++row) {
        for (std::size_t col = 0; col < Size; ++col) {
            d.InverseXTable[row][col] = XValues[row][col];
            // The kind tells the generators how to show y: a whole number prints as an
            // integer, a coded fraction stays the double nearest to its code.
            const double code = YCodes[row][col];
            if (std::floor(code) == code)
                d.InverseYTable[row][col] = int16_t(code);
            else
                d.InverseYTable[row][col] = code;
        }
    }
}
