// Fuzzing TextValue and WideText: any text reads as a number or 0, never NaN, by the reading
// rules; small whole numbers and plain floats read back from their full-width text.
#include "check.h"
#include "core/number.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19);
}

// What may follow a sign and start the digits: a digit or a point, half- or full-width.
bool startsDigits(char16_t c)
{
    return isDigit(c) || c == u'.' || c == 0xFF0E;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000;
}

void readingRules(QStringView text)
{
    const double v = TextValue(text);
    FUZZ_CHECK(!std::isnan(v), text, v);

    bool anyDigit = false;
    for (QChar c : text)
        anyDigit = anyDigit || isDigit(c.unicode());
    if (!anyDigit)
        FUZZ_CHECK(v == 0, text, v);

    // Only a whole part longer than any double's can give an infinity.
    if (std::isinf(v)) {
        qsizetype i = 0;
        while (i < text.size() && !isDigit(text[i].unicode()))
            ++i;
        qsizetype digits = 0;
        for (; i < text.size() && isDigit(text[i].unicode()); ++i)
            ++digits;
        FUZZ_CHECK(digits > 308, text, v);
    }

    // A character that cannot continue a number ends it.
    const QString ended = text.toString() + QChar(u'x');
    FUZZ_CHECK(TextValue(ended) == v, text, v);
    // Leading blanks are skipped.
    const QString blank = QChar(u' ') + text.toString();
    FUZZ_CHECK(TextValue(blank) == v, text, v);
    // A minus before the digits negates the number.
    const QString negated = QChar(u'-') + text.toString();
    if (!text.isEmpty() && startsDigits(text[0].unicode()))
        FUZZ_CHECK(TextValue(negated) == -v, text, v);
    if (!text.isEmpty() && isBlank(text[0].unicode()))
        FUZZ_CHECK(TextValue(text.mid(1)) == v, text, v);
}

bool onlyWideNumberCharacters(const QString &wide)
{
    for (QChar c : wide) {
        const char16_t u = c.unicode();
        if (!((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0D || u == 0xFF0E))
            return false;
    }
    return !wide.isEmpty();
}

template <typename Float> void floatRoundTrip(Float f, Float smallest, Float largest, double tol)
{
    if (!std::isfinite(f))
        return;
    const QString wide = WideText(f);
    if (f == 0) {
        FUZZ_CHECK(wide == QStringView(u"０"), wide, f); // no sign, even for -0
        return;
    }
    const Float magnitude = std::abs(f);
    if (magnitude < smallest || magnitude >= largest)
        return; // written with an exponent, which the reading leaves to the implementer
    FUZZ_CHECK(onlyWideNumberCharacters(wide), wide, f);
    const double back = TextValue(wide);
    FUZZ_CHECK(std::abs(back - double(f)) <= std::abs(double(f)) * tol, wide, back);
    FUZZ_CHECK(std::signbit(back) == std::signbit(f), wide, back);
}

void roundTrips(const uint8_t *data, std::size_t size)
{
    uint8_t bytes[8] = {};
    std::memcpy(bytes, data, std::min<std::size_t>(size, sizeof bytes));

    int16_t i16 = 0;
    int32_t i32 = 0;
    float f = 0;
    double d = 0;
    std::memcpy(&i16, bytes, sizeof i16);
    std::memcpy(&i32, bytes, sizeof i32);
    std::memcpy(&f, bytes, sizeof f);
    std::memcpy(&d, bytes, sizeof d);

    const QString w16 = WideText(i16);
    FUZZ_CHECK(onlyWideNumberCharacters(w16), w16, i16);
    FUZZ_CHECK(TextValue(w16) == double(i16), w16, i16);
    const QString w32 = WideText(i32);
    FUZZ_CHECK(onlyWideNumberCharacters(w32), w32, i32);
    FUZZ_CHECK(TextValue(w32) == double(i32), w32, i32);
    FUZZ_CHECK(wideDigits(int64_t(i32)) == w32, w32, i32);

    // Seven significant digits for a single, fifteen for a double, each rounded once.
    floatRoundTrip(f, 1e-4f, 1e7f, 6e-7);
    floatRoundTrip(d, 1e-4, 1e15, 6e-15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    readingRules(fuzz::asUtf16(data, size));
    readingRules(fuzz::asUtf8(data, size));
    roundTrips(data, size);
    return 0;
}
