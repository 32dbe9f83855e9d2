// One connection to the sound server with a playback stream on it, for the cue's worker.
#pragma once

#include "pulseapi.h"

#include <cstdint>
#include <functional>
#include <span>

// Made, used and ended on one thread, the worker's; the client library's own thread runs its
// callbacks and calls lost there when the server goes away or refuses the stream. Each call but
// drain() returns without waiting on a server that has stopped answering.
class SoundConnection {
public:
    SoundConnection(const PulseApi &pulse, std::function<void()> lost);
    ~SoundConnection();
    SoundConnection(const SoundConnection &) = delete;
    SoundConnection &operator=(const SoundConnection &) = delete;

    // Connects as application and opens a mono stream of 16-bit samples named stream, asking
    // for the given latency; false when the server is not there or refuses it. Once the stream
    // has run dry it plays again as soon as a single frame is there: each write is to be whole.
    bool open(const char *application, const char *stream, int rate, int latencyMs);

    // Hands samples to the server to sound from frame at of the stream on, in place of what it
    // holds there; false when the server has gone.
    bool write(std::span<const int16_t> samples, int64_t at);

    // Waits until what the server holds has sounded, or the server has gone.
    void drain();

private:
    // With the loop locked.
    bool openStream(const char *stream, int rate, int latencyMs);
    bool good() const;
    template <typename T> static void changed(T *, void *self);
    static void drained(pa_stream *, int, void *self);

    const PulseApi &m_pulse;
    std::function<void()> m_lost;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
};
