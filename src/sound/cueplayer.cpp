// The cue player: the stream's worker and the fallback.
#include "cueplayer.h"

#include "cuemix.h"
#include "tone.h"

#include <pulse/simple.h>

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The simple API takes no property list: the client library reads one from PULSE_PROP. A value
// the user set already is kept and wins.
void addStreamProperties()
{
    std::string props = StreamProperties;
    if (const char *user = std::getenv("PULSE_PROP"); user && *user)
        props = props + ' ' + user;
    setenv("PULSE_PROP", props.c_str(), 1);
}

// The client library, loaded by the worker rather than linked: it and the dozen libraries it
// brings (codecs among them) would otherwise be loaded and relocated before the window could
// show. It stays loaded to the end of the process, as a linked library would: a worker that a
// stalled server holds up may still be inside it.
struct PulseSimple {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_free) close = nullptr;

    // None of the functions when the library or one of them is missing.
    static PulseSimple load()
    {
        void *library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return {};
        const auto find = [library]<typename F>(F &function, const char *name) {
            function = reinterpret_cast<F>(dlsym(library, name));
            return function != nullptr;
        };
        PulseSimple api;
        if (find(api.open, "pa_simple_new") && find(api.write, "pa_simple_write") &&
            find(api.drain, "pa_simple_drain") && find(api.close, "pa_simple_free"))
            return api;
        return {};
    }
};

// How long the worker waits before it tries an absent server again, unless a cue asks sooner.
constexpr auto RetryInterval = std::chrono::seconds(2);
// How long the player's end waits for the worker; a worker held up by a stalled server is left
// to the end of the process.
constexpr auto StopWait = std::chrono::milliseconds(150);

// The client library makes itself a cookie file, and the directory it stands in, when it finds
// none, and the program writes nothing of its own. A server on this machine knows its clients
// by their user instead, so without a cookie of the user's the library is pointed at /dev/zero:
// it reads a whole cookie of zeros there, as root or not, and so neither makes one nor goes on
// to make one in HOME, which a cookie it cannot read would have it do. A cookie the user has,
// or names, is used as it is.
void keepCookieOutOfHome()
{
    if (std::getenv("PULSE_COOKIE"))
        return;
    const char *home = std::getenv("HOME");
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const std::string configDir =
        config && *config ? std::string(config) : std::string(home ? home : "") + "/.config";
    for (const std::string &path :
         {configDir + "/pulse/cookie", std::string(home ? home : "") + "/.pulse-cookie"}) {
        if (access(path.c_str(), F_OK) == 0)
            return;
    }
    setenv("PULSE_COOKIE", "/dev/zero", 1);
}

} // namespace

void CuePlayer::prepareEnvironment()
{
    static bool prepared = false;
    if (std::exchange(prepared, true))
        return;
    addStreamProperties();
    keepCookieOutOfHome();
}

struct CuePlayer::Shared {
    std::function<void()> fallback;
    std::vector<int16_t> tone;

    std::mutex mutex;
    std::condition_variable wake; // a cue, a retry or the stop for the worker
    std::condition_variable ended;
    QObject *home = nullptr; // none once the player is gone
    State state = State::Opening;
    int pending = 0; // cues asked for that the worker has not started yet
    int missed = 0;  // cues asked for while connecting to a server that was not there
    bool retry = false;
    bool stop = false;
    bool done = false;
};

namespace {

// Sounds the fallback once on the player's thread, unless the player has gone.
void postFallback(const std::shared_ptr<CuePlayer::Shared> &shared)
{
    const std::lock_guard lock(shared->mutex);
    if (shared->home && shared->fallback)
        QMetaObject::invokeMethod(
            shared->home, [shared] { shared->fallback(); }, Qt::QueuedConnection);
}

// Plays on an open stream until the player stops (true) or the server goes away (false).
bool feed(const PulseSimple &pulse, pa_simple *stream, CuePlayer::Shared &shared)
{
    std::vector<std::size_t> voices; // how far into the tone each sounding cue is
    std::vector<int16_t> chunk(ChunkFrames);
    const std::vector<int16_t> &tone = shared.tone;
    int error = 0;
    for (;;) {
        int fresh = 0;
        bool stop = false;
        {
            const std::lock_guard lock(shared.mutex);
            fresh = std::exchange(shared.pending, 0);
            stop = shared.stop;
        }
        // Several cues asked for within one chunk are one sound.
        if (fresh > 0) {
            if (voices.size() == MostVoices)
                voices.erase(voices.begin());
            voices.push_back(0);
        }
        // A cue asked for just before the end is still heard whole.
        if (stop && voices.empty()) {
            pulse.drain(stream, &error);
            return true;
        }

        mixCues(tone, voices, chunk);

        // Blocks until the server has room: this is what paces the loop.
        if (pulse.write(stream, chunk.data(), chunk.size() * sizeof(int16_t), &error) < 0)
            return false;
    }
}

// The worker: connects, plays, and after a server that is not there or went away, tries again
// every RetryInterval and at each cue, until the player stops. Without the client library there
// is never a server.
void work(std::shared_ptr<CuePlayer::Shared> shared)
{
    const PulseSimple pulse = PulseSimple::load();
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(CuePlayer::Rate), 1};
    const pa_buffer_attr attr{uint32_t(-1), bytesOf(TargetMs), uint32_t(-1), bytesOf(ChunkMs),
                              uint32_t(-1)};
    for (;;) {
        int error = 0;
        pa_simple *stream = pulse.open
                                ? pulse.open(nullptr, ApplicationName, PA_STREAM_PLAYBACK, nullptr,
                                             StreamName, &format, nullptr, &attr, &error)
                                : nullptr;
        int missed = 0;
        {
            const std::lock_guard lock(shared->mutex);
            shared->state = stream ? CuePlayer::State::Playing : CuePlayer::State::Silent;
            // Cues asked for while connecting sound on the stream, or else on the fallback.
            if (!stream)
                missed = std::exchange(shared->pending, 0);
        }
        for (int i = 0; i < missed; ++i)
            postFallback(shared);
        bool stopped = false;
        if (stream) {
            stopped = feed(pulse, stream, *shared);
            pulse.close(stream);
            if (!stopped) {
                const std::lock_guard lock(shared->mutex);
                shared->state = CuePlayer::State::Silent;
            }
        }
        std::unique_lock lock(shared->mutex);
        if (!stopped) {
            shared->wake.wait_for(lock, RetryInterval,
                                  [&shared] { return shared->stop || shared->retry; });
            shared->retry = false;
        }
        if (shared->stop || stopped) {
            shared->done = true;
            shared->ended.notify_all();
            return;
        }
    }
}

} // namespace

CuePlayer::CuePlayer(std::function<void()> fallback) : m_shared(std::make_shared<Shared>())
{
    m_shared->fallback = std::move(fallback);
    m_shared->tone = cueTone(ToneShape{.rate = Rate});
    m_shared->home = &m_home;
    std::thread(work, m_shared).detach();
}

CuePlayer::~CuePlayer()
{
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->home = nullptr;
        m_shared->wake.notify_all();
        // A worker that the server holds up is not waited for: it ends with the process.
        m_shared->ended.wait_for(lock, StopWait, [this] { return m_shared->done; });
    }
}

void CuePlayer::play()
{
    bool silent = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        silent = m_shared->state == State::Silent;
        if (silent) {
            // The server may be back: the worker looks, and the next cue may play on it.
            m_shared->retry = true;
            m_shared->wake.notify_all();
        } else {
            ++m_shared->pending;
        }
    }
    if (silent && m_shared->fallback)
        m_shared->fallback();
}

CuePlayer::State CuePlayer::state() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->state;
}
