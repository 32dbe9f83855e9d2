// The generators' draws: signs, an x unlike the last one, and the x of the value tables.
#pragma once

#include "core/number.h"

#include <cstdint>
#include <functional>

class Drill;

// The odds of a drawn sign being negative, for every number but the x of a pair line.
inline constexpr float NegativeOdds = 0.4f;
// The x of a pair line is negative half the time.
inline constexpr float PairXNegativeOdds = 0.5f;

// Draws a sign: negative for a draw below odds.
bool drawsNegative(Drill &d, float odds = NegativeOdds);

// A magnitude with a drawn sign. A magnitude drawn in the call is drawn before the sign.
template <typename T> T withDrawnSign(Drill &d, T magnitude, float odds = NegativeOdds)
{
    return drawsNegative(d, odds) ? T(-magnitude) : magnitude;
}

// The x stored in the value tables at TableRow, TableCol (both kept inside the tables).
int16_t inverseTableX(const Drill &d);

// Draws one of first .. first + count - 1 until the value valueOf gives for it differs from the
// magnitude of LastValueX, the x of the latest f-kind question, and returns the one drawn. At most
// one of them has that value, so a draw misses it with odds (count - 1) / count; the redraw must
// still end for any run of draws a generator can give: should MostUnlikeDraws draws in a row all
// hit it (odds 6^-64 at worst), the next one after the last drawn that differs is taken instead.
int32_t drawUnlikeLastX(Drill &d, int count, int first, const std::function<int(int32_t)> &valueOf);
inline constexpr int MostUnlikeDraws = 64;

// x as the 16-bit integer LastValueX keeps, written at the end of an f-kind question. Every kind's
// x is whole and small; the guard only keeps a value that no kind writes from overflowing the
// conversion: one out of range reads 0.
int16_t lastValueXOf(const Number &x);
