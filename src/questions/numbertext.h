// The texts of signed numbers on the board.
#pragma once

#include "core/number.h"

#include <QString>

// A whole number as the board writes it: the half-width "-" before the full-width digits of its
// magnitude, so that the minus is never full-width; zero has no sign. The kind is kept.
QString signedWideText(const Number &v);
