// Printing numbers in full-width digits and reading them back from what the learner typed.
#include "number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Shifts each character by 0xFEE0, so '0' (0x30) becomes U+FF10 and '-' (0x2D) becomes U+FF0D.
// This holds only for printable ASCII other than the blank, which is all that the callers pass.
QString widen(std::string_view plain)
{
    QString wide;
    wide.reserve(qsizetype(plain.size()));
    for (char c : plain)
        wide.append(QChar(char16_t(c) + 0xFEE0));
    return wide;
}

template <typename Float> std::string plainFloat(Float value, int digits)
{
    // Negative zero compares equal to 0 too, so it prints without a minus.
    if (value == 0 || std::isnan(value))
        return "0";
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // to_chars writes no terminating null; result.ptr marks where the text ends.
    return std::string(buffer, result.ptr);
}

// Maps a full-width form of a character that a number may contain to its half-width form.
char16_t narrow(char16_t c)
{
    if (c >= 0xFF10 && c <= 0xFF19)
        return char16_t(c - 0xFEE0);
    if (c == 0xFF0B || c == 0xFF0D || c == 0xFF0E)
        return char16_t(c - 0xFEE0);
    if (c == 0x2212) // the minus sign a Japanese input method may give
        return u'-';
    // The point key of a Japanese input method in its kana modes types the ideographic full
    // stop, full-width or half-width.
    if (c == 0x3002 || c == 0xFF61)
        return u'.';
    return c;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000;
}

} // namespace

QString wideDigits(int64_t value)
{
    return widen(std::to_string(value));
}

QString WideText(Number value)
{
    // The kind picks the precision: 0.1 held as a float prints as ０．１, while the same value
    // widened to a double would show ０．１００００００１４９０１１６.
    return std::visit(
        [](auto v) -> QString {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, float>)
                return widen(plainFloat(v, 7));
            else if constexpr (std::is_same_v<T, double>)
                return widen(plainFloat(v, 15));
            else
                return widen(std::to_string(v));
        },
        value);
}

double toDouble(const Number &value)
{
    return std::visit([](auto v) { return double(v); }, value);
}

QString toHalfWidth(QStringView text)
{
    QString half(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        half[i] = QChar(c == 0x3000 ? u' ' : narrow(c));
    }
    return half;
}

double TextValue(QStringView text)
{
    return leadingNumber(text).value_or(0.0);
}

std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i].unicode()))
        ++i;

    std::string number;
    bool negative = false;
    if (i < n) {
        const char16_t c = narrow(text[i].unicode());
        if (c == u'-' || c == u'+') {
            negative = c == u'-';
            ++i;
        }
    }
    bool point = false;
    bool wholeDigit = false; // a non-zero digit before the point: the value is at least 1
    for (; i < n; ++i) {
        const char16_t c = narrow(text[i].unicode());
        if (c >= u'0' && c <= u'9') {
            if (!point && c != u'0')
                wholeDigit = true;
            number.push_back(char(c));
        } else if (c == u'.' && !point) {
            point = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    if (number.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = wholeDigit ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}
