// The mix of the cues that sound at once, over one stretch of the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Fills out with the samples of every cue that sounds over it, summed and held within the range
// of int16, and silence where none sounds. Each start is where its cue's first sample falls,
// counted from out's first: negative for a cue that began before, beyond out's end for one yet
// to come.
void mixCues(std::span<const int16_t> tone, std::span<const std::ptrdiff_t> starts,
             std::span<int16_t> out);
