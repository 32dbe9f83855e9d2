// Where the cue stream stands, and where in it each cue asked for is written.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// The stream counted in frames from its start: how far it has been written, and, while cues
// sound, which frame is heard when by the clock. Each cue goes where the stream was when it was
// asked for, but never before what can still be changed; what is written is the mix of every
// cue that sounds from there on, whole, to replace what the stream holds there.
class CueTimeline {
public:
    using Clock = std::chrono::steady_clock;

    struct Write {
        int64_t at = 0;               // the stream's frame where the samples go
        std::vector<int16_t> samples; // none when the cues joined one that had just begun
    };

    CueTimeline(std::vector<int16_t> tone, int rate);

    // The write that sounds the cues asked for at the given times, in order, at least one; now
    // is when it is handed to the server.
    Write place(const std::vector<Clock::time_point> &asked, Clock::time_point now);

private:
    int64_t framesIn(Clock::duration span) const;
    // The frame heard at t, while the stream plays without a break.
    int64_t heardAt(Clock::time_point t) const;

    std::vector<int16_t> m_tone;
    int m_rate;
    int64_t m_end = 0;             // what has been written ends here
    int64_t m_base = 0;            // the frame heard at m_origin, once a cue began there
    Clock::time_point m_origin{};  // when that frame was heard
    std::vector<int64_t> m_voices; // where each cue that may still sound starts
};
