// The cue's tone.
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<int16_t> cueTone(const ToneShape &shape)
{
    const auto count = static_cast<long>(std::lround(shape.ms * shape.rate / 1000.0));
    if (count <= 0 || shape.rate <= 0)
        return {};
    // Edges longer than half the tone would overlap; they meet in the middle instead.
    const double edge = std::clamp(shape.edgeMs * shape.rate / 1000.0, 1.0, double(count) / 2);
    const double amplitude = std::clamp(shape.peak, 0.0, 1.0) * 32767.0;
    const double step = 2 * std::numbers::pi * shape.hz / shape.rate;

    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        // The distance to the nearer end, so the fall mirrors the rise sample for sample.
        const double fromEnd = double(std::min(i, count - 1 - i));
        const double envelope =
            fromEnd >= edge ? 1.0 : 0.5 * (1 - std::cos(std::numbers::pi * fromEnd / edge));
        samples[static_cast<std::size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * envelope * std::sin(step * double(i))));
    }
    return samples;
}
