// The fractions stacked over the bar that ends a line: their slots, and where they stand.
#pragma once

#include "core/board.h"
#include "places.h"

// The labels of a fraction stacked over the bar that ends a line.
struct FractionSlots {
    Slot line;
    Slot numerator;
    Slot denominator;
};
inline constexpr FractionSlots FormulaFraction{Slot::Label2_0, Slot::Label2_1, Slot::Label2_2};
inline constexpr FractionSlots AnswerFraction{Slot::Label4_0, Slot::Label4_1, Slot::Label4_2};

// Stands a fraction's numerator and denominator at the Lefts for its sign.
void placeFractionLabels(Board &b, const FractionSlots &f, bool negative,
                         const SignedFractionLefts &lefts);

// The sign of a fraction on a line that goes on to its bar: a minus written onto the line when
// it is negative, and the fraction stood at the Lefts for its sign.
void signFraction(Board &b, const FractionSlots &f, bool negative,
                  const SignedFractionLefts &lefts);
