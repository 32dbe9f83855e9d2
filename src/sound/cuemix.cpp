// The mix of the cues that sound at once.
#include "cuemix.h"

#include <algorithm>

void mixCues(std::span<const int16_t> tone, std::span<const std::ptrdiff_t> starts,
             std::span<int16_t> out)
{
    const auto length = std::ptrdiff_t(tone.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Wider than a sample: two of 20000 make 40000, held at 32767 below instead of wrapping.
        int32_t sum = 0;
        for (const std::ptrdiff_t start : starts) {
            // Signed: at i = 0 a start of -100 gives 100, well into the tone, and a start of 5
            // gives -5, not yet sounding.
            const std::ptrdiff_t at = std::ptrdiff_t(i) - start;
            if (at >= 0 && at < length)
                sum += tone[std::size_t(at)];
        }
        out[i] = int16_t(std::clamp(sum, -32768, 32767));
    }
}
