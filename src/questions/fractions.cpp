// The fractions stacked over the bar that ends a line.
#include "fractions.h"

using namespace Qt::StringLiterals;

void placeFractionLabels(Board &b, const FractionSlots &f, bool negative,
                         const SignedFractionLefts &lefts)
{
    b.setLeft(f.numerator, lefts.of(negative).numerator);
    b.setLeft(f.denominator, lefts.of(negative).denominator);
}

void signFraction(Board &b, const FractionSlots &f, bool negative, const SignedFractionLefts &lefts)
{
    // The minus lands at the current end of the line, so callers append the bar only after this
    // call.
    if (negative)
        b.append(f.line, u"-"_s);
    // For the unit fraction formula a minus moves the numerator from 315 to 360 and the
    // denominator from 358 to 408.
    placeFractionLabels(b, f, negative, lefts);
}
