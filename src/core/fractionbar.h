// The character that stands for a stacked fraction's bar in the board's captions: the drill
// writes it, the screen and paper set the fraction around it, and the reading reads it aloud.
#pragma once

#include <QChar>

// It ends the line that holds it; the fraction's numerator stands over it and its denominator
// under it.
inline constexpr QChar FractionBar = u'－';
