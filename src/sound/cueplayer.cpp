// The cue player: the stream's worker and the fallback.
#include "cueplayer.h"

#include "cuetimeline.h"
#include "pulseapi.h"
#include "soundconnection.h"
#include "tone.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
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

// Plays on an open stream until the player stops (true) or the server goes away (false).
bool feed(SoundConnection &connection, CuePlayer::Shared &shared)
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
        std::optional<SoundConnection> connection;
        bool open = false;
        if (pulse.loaded) {
            {
                const std::lock_guard lock(shared->mutex);
                shared->broken = false;
            }
            // Called on the client library's thread, which never holds the player's lock.
            connection.emplace(pulse, [&shared = *shared] {
                const std::lock_guard lock(shared.mutex);
                shared.broken = true;
                shared.wake.notify_all();
            });
            open = connection->open(ApplicationName, StreamName, CuePlayer::Rate, LatencyMs);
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
