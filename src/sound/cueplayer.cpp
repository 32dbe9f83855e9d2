// The cue player: the stream's worker and the fallback.
#include "cueplayer.h"

#include "cuetimeline.h"
#include "tone.h"

#include <pulse/pulseaudio.h>

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char *ApplicationName = "比例と反比例";
constexpr const char *StreamName = "合図";
constexpr const char *StreamProperties = "application.id=luminado media.role=event";

using Clock = CueTimeline::Clock;

constexpr uint32_t bytesOf(int ms)
{
    return uint32_t(CuePlayer::Rate / 1000 * ms) * uint32_t(sizeof(int16_t));
}

// The latency the stream asks for: what the server renders ahead of the clock, and so about how
// late a cue sounds after it is handed over. It bounds no write: each is as long as its mix.
constexpr int LatencyMs = 20;
// Cues kept while the worker connects or is held up; beyond it the oldest are forgotten.
constexpr std::size_t MostPending = 16;

// The client library takes the client's property list from PULSE_PROP. A value the user set
// already is kept and wins.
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
struct PulseApi {
    decltype(&pa_threaded_mainloop_new) loopNew = nullptr;
    decltype(&pa_threaded_mainloop_free) loopFree = nullptr;
    decltype(&pa_threaded_mainloop_start) loopStart = nullptr;
    decltype(&pa_threaded_mainloop_stop) loopStop = nullptr;
    decltype(&pa_threaded_mainloop_lock) lock = nullptr;
    decltype(&pa_threaded_mainloop_unlock) unlock = nullptr;
    decltype(&pa_threaded_mainloop_wait) wait = nullptr;
    decltype(&pa_threaded_mainloop_signal) signal = nullptr;
    decltype(&pa_threaded_mainloop_get_api) loopApi = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_set_state_callback) contextOnState = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_get_state) contextState = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_stream_new) streamNew = nullptr;
    decltype(&pa_stream_set_state_callback) streamOnState = nullptr;
    decltype(&pa_stream_connect_playback) streamConnect = nullptr;
    decltype(&pa_stream_get_state) streamState = nullptr;
    decltype(&pa_stream_write) streamWrite = nullptr;
    decltype(&pa_stream_drain) streamDrain = nullptr;
    decltype(&pa_stream_disconnect) streamDisconnect = nullptr;
    decltype(&pa_stream_unref) streamUnref = nullptr;
    decltype(&pa_operation_get_state) operationState = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    bool loaded = false;

    // Not loaded when the library or one of its functions is missing.
    static PulseApi load()
    {
        void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return {};
        const auto find = [library]<typename F>(F &function, const char *name) {
            function = reinterpret_cast<F>(dlsym(library, name));
            return function != nullptr;
        };
        PulseApi api;
        api.loaded =
            find(api.loopNew, "pa_threaded_mainloop_new") &&
            find(api.loopFree, "pa_threaded_mainloop_free") &&
            find(api.loopStart, "pa_threaded_mainloop_start") &&
            find(api.loopStop, "pa_threaded_mainloop_stop") &&
            find(api.lock, "pa_threaded_mainloop_lock") &&
            find(api.unlock, "pa_threaded_mainloop_unlock") &&
            find(api.wait, "pa_threaded_mainloop_wait") &&
            find(api.signal, "pa_threaded_mainloop_signal") &&
            find(api.loopApi, "pa_threaded_mainloop_get_api") &&
            find(api.contextNew, "pa_context_new") &&
            find(api.contextOnState, "pa_context_set_state_callback") &&
            find(api.contextConnect, "pa_context_connect") &&
            find(api.contextState, "pa_context_get_state") &&
            find(api.contextDisconnect, "pa_context_disconnect") &&
            find(api.contextUnref, "pa_context_unref") && find(api.streamNew, "pa_stream_new") &&
            find(api.streamOnState, "pa_stream_set_state_callback") &&
            find(api.streamConnect, "pa_stream_connect_playback") &&
            find(api.streamState, "pa_stream_get_state") &&
            find(api.streamWrite, "pa_stream_write") && find(api.streamDrain, "pa_stream_drain") &&
            find(api.streamDisconnect, "pa_stream_disconnect") &&
            find(api.streamUnref, "pa_stream_unref") &&
            find(api.operationState, "pa_operation_get_state") &&
            find(api.operationUnref, "pa_operation_unref");
        return api;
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
    std::condition_variable wake; // a cue, a retry, a lost server or the stop for the worker
    std::condition_variable ended;
    QObject *home = nullptr; // none once the player is gone
    State state = State::Opening;
    std::vector<Clock::time_point> pending; // when each cue not yet started was asked for
    bool broken = false;                    // the connection or its stream failed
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

// One connection to the server with the player's stream on it, made, used and ended by the
// worker. The library's own thread runs the callbacks; they wake the worker when the server
// goes away.
class Connection {
public:
    Connection(const PulseApi &pulse, CuePlayer::Shared &shared) : m_pulse(pulse), m_shared(shared)
    {}
    ~Connection()
    {
        if (!m_loop)
            return;
        m_pulse.lock(m_loop);
        if (m_stream) {
            m_pulse.streamOnState(m_stream, nullptr, nullptr);
            m_pulse.streamDisconnect(m_stream);
            m_pulse.streamUnref(m_stream);
        }
        if (m_context) {
            m_pulse.contextOnState(m_context, nullptr, nullptr);
            m_pulse.contextDisconnect(m_context);
            m_pulse.contextUnref(m_context);
        }
        m_pulse.unlock(m_loop);
        m_pulse.loopStop(m_loop);
        m_pulse.loopFree(m_loop);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects and opens the stream; false when the server is not there or refuses it.
    bool open()
    {
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.broken = false;
        }
        m_loop = m_pulse.loopNew();
        if (!m_loop)
            return false;
        m_context = m_pulse.contextNew(m_pulse.loopApi(m_loop), ApplicationName);
        if (!m_context)
            return false;
        m_pulse.contextOnState(m_context, &Connection::changed<pa_context>, this);
        if (m_pulse.contextConnect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return false;
        m_pulse.lock(m_loop);
        const bool open = m_pulse.loopStart(m_loop) >= 0 && openStream();
        m_pulse.unlock(m_loop);
        return open;
    }

    // Hands samples to the server to sound from frame at of the stream on, in place of what it
    // holds there; false when the server has gone.
    bool write(std::span<const int16_t> samples, int64_t at)
    {
        m_pulse.lock(m_loop);
        const bool written =
            good() && m_pulse.streamWrite(m_stream, samples.data(), samples.size_bytes(), nullptr,
                                          at * int64_t(sizeof(int16_t)), PA_SEEK_ABSOLUTE) == 0;
        m_pulse.unlock(m_loop);
        return written;
    }

    // Waits until what the server holds has sounded, or the server has gone.
    void drain()
    {
        m_pulse.lock(m_loop);
        if (pa_operation *drained =
                good() ? m_pulse.streamDrain(m_stream, &Connection::drained, this) : nullptr) {
            while (m_pulse.operationState(drained) == PA_OPERATION_RUNNING && good())
                m_pulse.wait(m_loop);
            m_pulse.operationUnref(drained);
        }
        m_pulse.unlock(m_loop);
    }

private:
    // With the loop locked: waits for the context, then opens the stream and waits for it.
    bool openStream()
    {
        while (m_pulse.contextState(m_context) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(m_pulse.contextState(m_context)))
                return false;
            m_pulse.wait(m_loop);
        }
        const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(CuePlayer::Rate), 1};
        m_stream = m_pulse.streamNew(m_context, StreamName, &format, nullptr);
        if (!m_stream)
            return false;
        m_pulse.streamOnState(m_stream, &Connection::changed<pa_stream>, this);
        // Playback starts again after the stream has run dry once a single frame is there: each
        // cue arrives whole in one write, so what is there then is the whole cue.
        const pa_buffer_attr attr{uint32_t(-1), bytesOf(LatencyMs), uint32_t(sizeof(int16_t)),
                                  uint32_t(-1), uint32_t(-1)};
        if (m_pulse.streamConnect(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                  nullptr) < 0)
            return false;
        while (m_pulse.streamState(m_stream) != PA_STREAM_READY) {
            if (!good())
                return false;
            m_pulse.wait(m_loop);
        }
        return true;
    }

    // With the loop locked: whether the context and the stream are still up.
    bool good() const
    {
        return PA_CONTEXT_IS_GOOD(m_pulse.contextState(m_context)) &&
               (!m_stream || PA_STREAM_IS_GOOD(m_pulse.streamState(m_stream)));
    }

    template <typename T> static void changed(T *, void *self)
    {
        auto &connection = *static_cast<Connection *>(self);
        if (!connection.good()) {
            const std::lock_guard lock(connection.m_shared.mutex);
            connection.m_shared.broken = true;
            connection.m_shared.wake.notify_all();
        }
        connection.m_pulse.signal(connection.m_loop, 0);
    }

    static void drained(pa_stream *, int, void *self)
    {
        auto &connection = *static_cast<Connection *>(self);
        connection.m_pulse.signal(connection.m_loop, 0);
    }

    const PulseApi &m_pulse;
    CuePlayer::Shared &m_shared;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
};

// Plays on an open stream until the player stops (true) or the server goes away (false).
bool feed(Connection &connection, CuePlayer::Shared &shared)
{
    CueTimeline line(shared.tone, CuePlayer::Rate);
    for (;;) {
        std::vector<Clock::time_point> asked;
        bool stop = false;
        {
            std::unique_lock lock(shared.mutex);
            shared.wake.wait(lock, [&shared] {
                return shared.stop || shared.broken || !shared.pending.empty();
            });
            if (shared.broken)
                return false;
            asked = std::exchange(shared.pending, {});
            stop = shared.stop;
        }
        if (!asked.empty()) {
            const CueTimeline::Write write = line.place(asked, Clock::now());
            if (!write.samples.empty() && !connection.write(write.samples, write.at))
                return false;
        }
        // A cue asked for just before the end is still heard whole.
        if (stop) {
            connection.drain();
            return true;
        }
    }
}

// The worker: connects, plays, and after a server that is not there or went away, tries again
// every RetryInterval and at each cue, until the player stops. Without the client library there
// is never a server.
void work(std::shared_ptr<CuePlayer::Shared> shared)
{
    const PulseApi pulse = PulseApi::load();
    for (;;) {
        std::optional<Connection> connection;
        bool open = false;
        if (pulse.loaded) {
            connection.emplace(pulse, *shared);
            open = connection->open();
        }
        std::size_t missed = 0;
        {
            const std::lock_guard lock(shared->mutex);
            shared->state = open ? CuePlayer::State::Playing : CuePlayer::State::Silent;
            // Cues asked for while connecting sound on the stream, or else on the fallback.
            if (!open)
                missed = std::exchange(shared->pending, {}).size();
        }
        for (std::size_t i = 0; i < missed; ++i)
            postFallback(shared);
        bool stopped = false;
        if (open) {
            stopped = feed(*connection, *shared);
            if (!stopped) {
                const std::lock_guard lock(shared->mutex);
                shared->state = CuePlayer::State::Silent;
            }
        }
        connection.reset();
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
    m_shared->tone = Tone(ToneShape{.rate = Rate});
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
            auto &pending = m_shared->pending;
            if (pending.size() == MostPending)
                pending.erase(pending.begin());
            pending.push_back(Clock::now());
            m_shared->wake.notify_all();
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
