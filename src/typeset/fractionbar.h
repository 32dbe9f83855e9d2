// The character that draws a stacked fraction's bar.
#pragma once

#include <QChar>

// It ends the line that holds it; the fraction's numerator stands over it and its denominator
// under it.
inline constexpr QChar FractionBar = u'－';
