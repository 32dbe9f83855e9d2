// Wake-ups are precise timers aimed at the deadline's millisecond boundary.
#include "steadyclock.h"

#include <algorithm>
#include <limits>

// Keeps one pending wake-up on a single-shot timer, measured against the counter started here. A
// timeout either re-arms for the same deadline or hands control to the stored callback.
SteadyClock::SteadyClock()
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (!m_wake)
            return;
        if (now() < m_deadline) { // early by a fraction of a millisecond
            wakeAt(m_deadline, std::move(m_wake));
            return;
        }
        // Emptied before the call, because the callback may itself call wakeAt and store its
        // successor.
        auto wake = std::move(m_wake);
        m_wake = nullptr;
        wake();
    });
}

int64_t SteadyClock::now() const
{
    return m_elapsed.elapsed();
}

void SteadyClock::wakeAt(int64_t deadline, std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_deadline = deadline;
    // Rounds up to whole milliseconds: 2,300,000 ns left gives 3 ms. A passed deadline gives 0.
    const int64_t remainingNs = deadline * 1'000'000 - m_elapsed.nsecsElapsed();
    const int64_t ms = std::clamp<int64_t>((remainingNs + 999'999) / 1'000'000, 0,
                                           std::numeric_limits<int>::max());
    m_timer.start(int(ms));
}

void SteadyClock::cancel()
{
    m_timer.stop();
    m_wake = nullptr;
}
