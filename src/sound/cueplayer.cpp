// The cue player: the stream's worker, the fallback and the request log.
#include "cueplayer.h"

#include "tone.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QMetaObject>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

namespace {

constexpr const char *ApplicationName = "比例と反比例";
constexpr const char *StreamName = "合図";
constexpr const char *StreamProperties = "application.id=luminado media.role=event";

constexpr uint32_t bytesOf(int ms)
{
    return uint32_t(CuePlayer::Rate / 1000 * ms) * uint32_t(sizeof(int16_t));
}

// The silence written while idle, and the step at which a new cue can join the stream.
constexpr int ChunkMs = 4;
constexpr std::size_t ChunkFrames = std::size_t(CuePlayer::Rate / 1000 * ChunkMs);
// What the server holds ahead of the clock: the most a cue can wait behind silence. Small, but
// several chunks: the worker has no real-time priority, and on a busy machine a smaller buffer
// ran dry in the middle of a tone (20 ms did under a load of three tasks per core, 30 ms
// rarely). About half of it is the stream's own buffer, so a cue sounds some 15 ms after it
// is asked for, below what a class would notice against the board.
constexpr int TargetMs = 30;
// Cues that can sound at once; more in one tone's length join the newest.
constexpr std::size_t MostVoices = 4;

int64_t monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The simple API takes no property list: the client library reads one from PULSE_PROP, which
// is set before the worker connects. A value the user set already is kept and wins.
void addStreamProperties()
{
    std::string props = StreamProperties;
    if (const char *user = std::getenv("PULSE_PROP"); user && *user)
        props = props + ' ' + user;
    setenv("PULSE_PROP", props.c_str(), 1);
}

} // namespace

CuePlayer::CuePlayer(std::function<void()> fallback)
    : m_fallback(std::move(fallback)), m_tone(Tone(ToneShape{.rate = Rate}))
{
    if (const char *path = std::getenv("LUMINADO_CUE_LOG"); path && *path)
        m_log = std::fopen(path, "w");
    addStreamProperties();
    m_worker = std::thread(&CuePlayer::work, this);
}

CuePlayer::~CuePlayer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_worker.join();
    if (m_log)
        std::fclose(m_log);
}

void CuePlayer::play()
{
    if (m_log)
        writeLog(monotonicMicroseconds());
    bool silent = false;
    {
        const std::lock_guard lock(m_mutex);
        silent = m_state == State::Silent;
        if (!silent)
            ++m_pending;
    }
    if (silent && m_fallback)
        m_fallback();
}

CuePlayer::State CuePlayer::state() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

void CuePlayer::writeLog(int64_t microseconds)
{
    std::fprintf(m_log, "%lld\n", static_cast<long long>(microseconds));
    std::fflush(m_log);
}

void CuePlayer::work()
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(Rate), 1};
    const pa_buffer_attr attr{uint32_t(-1), bytesOf(TargetMs), uint32_t(-1), bytesOf(ChunkMs),
                              uint32_t(-1)};
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, ApplicationName, PA_STREAM_PLAYBACK, nullptr,
                                      StreamName, &format, nullptr, &attr, &error);
    int missed = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_state = stream ? State::Playing : State::Silent;
        if (!stream)
            missed = std::exchange(m_pending, 0);
    }
    if (!stream) {
        // Cues asked for while connecting still sound, on the fallback's own thread.
        if (missed > 0 && m_fallback) {
            QMetaObject::invokeMethod(
                &m_home, [this] { m_fallback(); }, Qt::QueuedConnection);
        }
        return;
    }

    std::vector<std::size_t> voices; // how far into the tone each sounding cue is
    std::vector<int16_t> chunk(ChunkFrames);
    std::vector<int32_t> mix(ChunkFrames);
    bool failed = false;
    for (;;) {
        int fresh = 0;
        bool stop = false;
        {
            const std::lock_guard lock(m_mutex);
            fresh = std::exchange(m_pending, 0);
            stop = m_stop;
        }
        // Several cues asked for within one chunk are one sound.
        if (fresh > 0) {
            if (voices.size() == MostVoices)
                voices.erase(voices.begin());
            voices.push_back(0);
        }
        // A cue asked for just before the end is still heard whole.
        if (stop && voices.empty())
            break;

        std::fill(mix.begin(), mix.end(), 0);
        for (std::size_t &at : voices) {
            const std::size_t n = std::min(ChunkFrames, m_tone.size() - at);
            for (std::size_t i = 0; i < n; ++i)
                mix[i] += m_tone[at + i];
            at += n;
        }
        std::erase_if(voices, [this](std::size_t at) { return at >= m_tone.size(); });
        std::transform(mix.begin(), mix.end(), chunk.begin(),
                       [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); });

        // Blocks until the server has room: this is what paces the loop.
        if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(int16_t), &error) < 0) {
            failed = true;
            break;
        }
    }
    if (failed) {
        const std::lock_guard lock(m_mutex);
        m_state = State::Silent;
    } else {
        pa_simple_drain(stream, &error);
    }
    pa_simple_free(stream);
}
