// The mix of the cues that sound at once, one chunk of the stream at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Fills chunk with the next samples of every sounding cue, summed and held within the range of
// int16, and silence where none sounds. A voice is how far into the tone its cue is: each moves on
// by the samples it gave, and those that reach the tone's end are dropped.
void mixCues(std::span<const int16_t> tone, std::vector<std::size_t> &voices,
             std::span<int16_t> chunk);
