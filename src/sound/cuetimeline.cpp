// Where the cue stream stands, and where in it each cue asked for is written.
#include "cuetimeline.h"

#include "cuemix.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Cues asked for this close together are one sound.
constexpr auto MergeWithin = 4ms;
// How far ahead of what is being heard a cue that joins a sounding one is written: the time the
// write takes to reach the server, which mixes it in from there.
constexpr auto JoinAhead = 4ms;
// Cues that can sound at once; a further one drops the oldest.
constexpr std::size_t MostVoices = 4;

} // namespace

CueTimeline::CueTimeline(std::vector<int16_t> tone, int rate)
    : m_tone(std::move(tone)), m_rate(rate)
{}

int64_t CueTimeline::framesIn(Clock::duration span) const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(span).count() * m_rate / 1'000'000;
}

int64_t CueTimeline::heardAt(Clock::time_point t) const
{
    return m_base + framesIn(t - m_origin);
}

CueTimeline::Write CueTimeline::place(const std::vector<Clock::time_point> &asked,
                                      Clock::time_point now)
{
    const auto length = int64_t(m_tone.size());
    int64_t earliest = m_end;
    if (m_voices.empty() || heardAt(now) >= m_end) {
        // All has sounded and the stream waits: what comes now starts as it arrives.
        m_base = m_end;
        m_origin = now;
        m_voices.clear();
    } else {
        earliest = std::min(m_end, heardAt(now + JoinAhead));
        std::erase_if(m_voices,
                      [earliest, length](int64_t start) { return start + length <= earliest; });
    }
    // All moved on together, as far as it takes for none to start before earliest.
    const int64_t late = std::max<int64_t>(0, earliest - heardAt(asked.front()));
    const int64_t merge = framesIn(MergeWithin);
    std::optional<int64_t> from;
    for (const Clock::time_point at : asked) {
        const int64_t start = heardAt(at) + late;
        if (!m_voices.empty() && start - m_voices.back() < merge)
            continue;
        if (m_voices.size() == MostVoices)
            m_voices.erase(m_voices.begin());
        m_voices.push_back(start);
        if (!from)
            from = start;
    }
    if (!from)
        return {};
    // From the first new cue, which never starts beyond what is written, to the end of the last.
    const int64_t first = *from;
    const int64_t last = std::max(m_end, m_voices.back() + length);
    std::vector<std::ptrdiff_t> starts;
    for (const int64_t start : m_voices)
        starts.push_back(std::ptrdiff_t(start - first));
    Write write{first, std::vector<int16_t>(std::size_t(last - first))};
    mixCues(m_tone, starts, write.samples);
    m_end = last;
    return write;
}
