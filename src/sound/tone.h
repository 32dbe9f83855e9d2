// The cue's tone: a short sine with raised-cosine edges, as 16-bit mono samples.
#pragma once

#include <cstdint>
#include <vector>

struct ToneShape {
    int rate = 48000;   // samples per second
    double hz = 880;    // pitch
    double ms = 80;     // whole length, edges included
    double edgeMs = 6;  // each edge: a half cosine from silence to the peak and back
    double peak = 0.35; // of full scale: heard over a classroom, never harsh
};

// The samples of one tone; empty when the shape has no length.
std::vector<int16_t> cueTone(const ToneShape &shape = {});
