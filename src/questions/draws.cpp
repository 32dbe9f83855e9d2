// The generators' draws.
#include "draws.h"

#include "core/drill.h"
#include "tablecells.h"

#include <cmath>
#include <cstdlib>
#include <limits>

bool drawsNegative(Drill &d, float odds)
{
    return d.NextRandom() < odds;
}

int16_t inverseTableX(const Drill &d)
{
    return wholeCell(d.InverseXTable, d.TableRow, d.TableCol);
}

int32_t drawUnlikeLastX(Drill &d, int count, int first, const std::function<int(int32_t)> &valueOf)
{
    // LastValueX is widened to int before the abs, so even -32768 has a magnitude that fits.
    const int last = std::abs(int(d.LastValueX));
    int32_t drawn = first;
    for (int draw = 1; draw <= MostUnlikeDraws; ++draw) {
        drawn = Int(d.NextRandom(), count, first);
        if (valueOf(drawn) != last)
            return drawn;
    }
    // Walks on cyclically from the last draw, trying each other value once: with first 1, count 6
    // and drawn 5 the order is 6, 1, 2, 3, 4.
    for (int step = 1; step < count; ++step) {
        const int32_t next = first + (drawn - first + step) % count;
        if (valueOf(next) != last)
            return next;
    }
    return drawn;
}

int16_t lastValueXOf(const Number &x)
{
    const double whole = std::trunc(toDouble(x));
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0 and
    // never reaches the conversion.
    if (!(whole >= std::numeric_limits<int16_t>::min() &&
          whole <= std::numeric_limits<int16_t>::max()))
        return 0;
    return int16_t(whole);
}
