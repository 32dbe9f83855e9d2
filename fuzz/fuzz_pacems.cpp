// Fuzzing PaceMs(text): every text gives a pace in the signed 32-bit range, the nearest whole
// millisecond (halves to even) of the seconds it reads, or the nearest end of the range.
#include "check.h"
#include "core/drill.h"
#include "core/number.h"

#include <cmath>
#include <limits>

namespace {

void paceRules(QStringView text)
{
    const double seconds = TextValue(text);
    const int64_t pace = PaceMs(text); // widened: a pace must fit 32 bits, not merely wrap into
    constexpr auto lowest = std::numeric_limits<int32_t>::min();
    constexpr auto highest = std::numeric_limits<int32_t>::max();
    FUZZ_CHECK(pace >= lowest && pace <= highest, text, double(pace));

    const double ms = seconds * 1000.0;
    if (ms >= highest) {
        FUZZ_CHECK(pace == highest, text, double(pace));
    } else if (ms <= lowest) {
        FUZZ_CHECK(pace == lowest, text, double(pace));
    } else {
        FUZZ_CHECK(std::abs(double(pace) - ms) <= 0.5, text, double(pace));
        if (std::abs(ms - std::trunc(ms)) == 0.5)
            FUZZ_CHECK(pace % 2 == 0, text, double(pace));
    }
    FUZZ_CHECK(!(pace > 0) || seconds > 0, text, double(pace));
    FUZZ_CHECK(!(pace < 0) || seconds < 0, text, double(pace));
    if (seconds == 0)
        FUZZ_CHECK(pace == 0, text, double(pace));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    paceRules(fuzz::asUtf16(data, size));
    paceRules(fuzz::asUtf8(data, size));
    return 0;
}
