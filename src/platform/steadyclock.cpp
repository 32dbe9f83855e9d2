// Wake-ups aimed at the deadline itself. Qt's timers wake on whole milliseconds and the event
// loop's poll rounds its timeout up once more, so a step would come up to 2 ms late; a timerfd
// set to the deadline's absolute nanosecond wakes the same loop within microseconds.
#include "steadyclock.h"

#include <QSocketNotifier>

#include <algorithm>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

int64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

SteadyClock::SteadyClock() : m_origin(monotonicNs())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });

    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_timerFd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            uint64_t expirations = 0;
            if (read(m_timerFd, &expirations, sizeof expirations) == sizeof expirations)
                fire();
        });
    }
}

SteadyClock::~SteadyClock()
{
    m_notifier.reset();
    if (m_timerFd >= 0)
        close(m_timerFd);
}

int64_t SteadyClock::now() const
{
    return (monotonicNs() - m_origin) / 1'000'000;
}

void SteadyClock::fire()
{
    if (!m_wake)
        return;
    if (now() < m_deadline) { // early: aim again
        wakeAt(m_deadline, std::move(m_wake));
        return;
    }
    auto wake = std::move(m_wake);
    m_wake = nullptr;
    wake();
}

void SteadyClock::wakeAt(int64_t deadline, std::function<void()> wake)
{
    cancel();
    m_wake = std::move(wake);
    m_deadline = deadline;
    // The nanosecond at which now() first reads the deadline; saturated, as a pace may be huge.
    constexpr int64_t msLimit = std::numeric_limits<int64_t>::max() / 2'000'000;
    const int64_t at = m_origin + std::clamp<int64_t>(deadline, -msLimit, msLimit) * 1'000'000;
    const int64_t remainingNs = at - monotonicNs();
    if (remainingNs <= 0 || m_timerFd < 0) {
        // Passed already (a pace of 0): the next turn of the event loop.
        const int64_t ms = std::clamp<int64_t>((remainingNs + 999'999) / 1'000'000, 0,
                                               std::numeric_limits<int>::max());
        m_timer.start(int(ms));
        return;
    }
    itimerspec timer{};
    timer.it_value.tv_sec = time_t(at / 1'000'000'000);
    timer.it_value.tv_nsec = long(at % 1'000'000'000);
    if (timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &timer, nullptr) != 0)
        m_timer.start(int(std::clamp<int64_t>((remainingNs + 999'999) / 1'000'000, 0,
                                              std::numeric_limits<int>::max())));
}

void SteadyClock::cancel()
{
    m_timer.stop();
    if (m_timerFd >= 0) {
        const itimerspec disarm{};
        timerfd_settime(m_timerFd, 0, &disarm, nullptr);
    }
    m_wake = nullptr;
}
