// One connection to the sound server with a playback stream on it.
#include "soundconnection.h"

#include <utility>

// Holds one server connection as a loop with its own thread, a context on it and a stream on that.
// open() builds them in that order and sleeps until each is ready; state callbacks on the loop's
// thread wake it. write() and drain() need an open() that succeeded, and take the loop's lock
// around their calls. The PulseApi is kept by reference and must outlive the connection.
SoundConnection::SoundConnection(const PulseApi &pulse, std::function<void()> lost)
    : m_pulse(pulse), m_lost(std::move(lost))
{}

SoundConnection::~SoundConnection()
{
    if (!m_loop)
        return;
    m_pulse.lock(m_loop);
    if (m_stream) {
        // The callback goes first, so that the state changes of an orderly end don't reach m_lost.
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
    // Stopping joins the loop's thread, which may need the lock to finish, so the lock is released
    // before this.
    m_pulse.loopStop(m_loop);
    m_pulse.loopFree(m_loop);
}

bool SoundConnection::open(const char *application, const char *stream, int rate, int latencyMs)
{
    m_loop = m_pulse.loopNew();
    if (!m_loop)
        return false;
    m_context = m_pulse.contextNew(m_pulse.loopApi(m_loop), application);
    if (!m_context)
        return false;
    m_pulse.contextOnState(m_context, &SoundConnection::changed<pa_context>, this);
    if (m_pulse.contextConnect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    // Taken before the thread starts, so no state change can slip in between a check and its wait.
    m_pulse.lock(m_loop);
    const bool open = m_pulse.loopStart(m_loop) >= 0 && openStream(stream, rate, latencyMs);
    m_pulse.unlock(m_loop);
    return open;
}

bool SoundConnection::openStream(const char *stream, int rate, int latencyMs)
{
    // wait() gives up the lock while it sleeps and holds it again on return; the state is read
    // afresh after each wake.
    while (m_pulse.contextState(m_context) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(m_pulse.contextState(m_context)))
            return false;
        m_pulse.wait(m_loop);
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(rate), 1};
    m_stream = m_pulse.streamNew(m_context, stream, &format, nullptr);
    if (!m_stream)
        return false;
    m_pulse.streamOnState(m_stream, &SoundConnection::changed<pa_stream>, this);
    const auto frame = uint32_t(sizeof(int16_t));
    // The target length is in bytes: 20 ms at 48000 is 48 * 20 = 960 frames, or 1920 bytes.
    // Playback starts at one frame, and -1 leaves a field to the server.
    const pa_buffer_attr attr{uint32_t(-1), uint32_t(rate / 1000 * latencyMs) * frame, frame,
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

bool SoundConnection::write(std::span<const int16_t> samples, int64_t at)
{
    m_pulse.lock(m_loop);
    // The offset is in bytes: frame 480 is byte 960. With no free callback the library copies the
    // samples, so they need only last for this call.
    const bool written =
        good() && m_pulse.streamWrite(m_stream, samples.data(), samples.size_bytes(), nullptr,
                                      at * int64_t(sizeof(int16_t)), PA_SEEK_ABSOLUTE) == 0;
    m_pulse.unlock(m_loop);
    return written;
}

void SoundConnection::drain()
{
    m_pulse.lock(m_loop);
    if (pa_operation *drained =
            good() ? m_pulse.streamDrain(m_stream, &SoundConnection::drained, this) : nullptr) {
        // good() ends the wait if the connection fails while the operation still runs.
        while (m_pulse.operationState(drained) == PA_OPERATION_RUNNING && good())
            m_pulse.wait(m_loop);
        m_pulse.operationUnref(drained);
    }
    m_pulse.unlock(m_loop);
}

bool SoundConnection::good() const
{
    // Called with the lock held. No stream yet counts as good, so the check also serves while the
    // context connects.
    return PA_CONTEXT_IS_GOOD(m_pulse.contextState(m_context)) &&
           (!m_stream || PA_STREAM_IS_GOOD(m_pulse.streamState(m_stream)));
}

// Runs on the loop's thread with the lock held, so m_lost must not wait for a thread that needs
// that lock.
template <typename T> void SoundConnection::changed(T *, void *self)
{
    auto &connection = *static_cast<SoundConnection *>(self);
    if (!connection.good() && connection.m_lost)
        connection.m_lost();
    connection.m_pulse.signal(connection.m_loop, 0);
}

void SoundConnection::drained(pa_stream *, int, void *self)
{
    auto &connection = *static_cast<SoundConnection *>(self);
    connection.m_pulse.signal(connection.m_loop, 0);
}
