// The mix of the cues that sound at once.
#include "cuemix.h"

#include <algorithm>

void mixCues(std::span<const int16_t> tone, std::vector<std::size_t> &voices,
             std::span<int16_t> chunk)
{
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        int32_t sum = 0;
        for (const std::size_t at : voices) {
            if (at + i < tone.size())
                sum += tone[at + i];
        }
        chunk[i] = int16_t(std::clamp(sum, -32768, 32767));
    }
    for (std::size_t &at : voices)
        at += std::min(chunk.size(), tone.size() - at);
    std::erase_if(voices, [&tone](std::size_t at) { return at >= tone.size(); });
}
