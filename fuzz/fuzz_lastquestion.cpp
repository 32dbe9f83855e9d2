// Fuzzing the end value of a drill run: lastQuestion(TextValue(text)) is never negative, counts
// the whole part of an end value of at least 1, and leaves room to number one question more.
#include "check.h"
#include "core/number.h"
#include "run/drillrun.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void endRules(double n, QStringView text)
{
    const int64_t last = lastQuestion(n);
    FUZZ_CHECK(last >= 0, text, n);
    // The run raises QuestionNo once past its last question.
    FUZZ_CHECK(last < std::numeric_limits<int64_t>::max(), text, n);
    if (!(n >= 1)) {
        FUZZ_CHECK(last == 0, text, n);
        return;
    }
    FUZZ_CHECK(last >= 1, text, n);
    FUZZ_CHECK(double(last) <= n, text, n);
    if (n < 9007199254740992.0) // 2^53: every whole number below it is a double
        FUZZ_CHECK(last == int64_t(std::floor(n)), text, n);
}

void textRules(QStringView text)
{
    endRules(TextValue(text), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    textRules(fuzz::asUtf16(data, size));
    textRules(fuzz::asUtf8(data, size));

    // Any double at all, NaN and infinities too, and the count never falls as the value rises.
    if (size >= 16) {
        double a = 0;
        double b = 0;
        std::memcpy(&a, data, sizeof a);
        std::memcpy(&b, data + 8, sizeof b);
        endRules(a, u"(bytes)");
        endRules(b, u"(bytes)");
        if (a <= b)
            FUZZ_CHECK(lastQuestion(a) <= lastQuestion(b), u"(bytes)", a);
    }
    return 0;
}
