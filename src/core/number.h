// Numbers of the question state keep their kind, because the kind decides how they print.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

using Number = std::variant<int16_t, int32_t, float, double>;

// The full-width text of a number: digits U+FF10-U+FF19, "－" for a minus, "．" for the point.
// Integers print all their digits; a single keeps 7 significant digits and a double 15.
QString WideText(Number value);

// Full-width digits of a whole number of any size (the question number).
QString wideDigits(int64_t value);

// The decimal number at the start of a text, after leading blanks: optional sign, digits, at
// most one point, digits. Anything else ends the number; a text without one reads 0. What a
// Japanese input method types reads as the learner meant it: full-width digits, signs and point
// like their half-width forms, and 「。」 as the point. Independent of the user's locale.
double TextValue(QStringView text);
// The same number, or nothing when the text does not begin with one.
std::optional<double> leadingNumber(QStringView text);
// The text with the full-width digits, signs and points (and 「。」 for a point) of a number,
// and the ideographic blank, in their half-width forms; every other character as it was.
QString toHalfWidth(QStringView text);

// The value of a number as a double, whatever its kind.
double toDouble(const Number &value);
