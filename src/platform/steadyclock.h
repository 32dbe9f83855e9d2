// The clock of the running program: a monotonic counter and a precise single-shot wake-up.
#pragma once

#include "core/clock.h"

#include <QTimer>

#include <memory>

class QSocketNotifier;

// CLOCK_MONOTONIC in nanoseconds: the reading the steady clock counts from, for code that times
// itself against it.
int64_t monotonicNs();

class SteadyClock final : public Clock {
public:
    SteadyClock();
    ~SteadyClock() override;
    SteadyClock(const SteadyClock &) = delete;
    SteadyClock &operator=(const SteadyClock &) = delete;

    int64_t now() const override;
    void wakeAt(int64_t deadline, std::function<void()> wake) override;
    void cancel() override;

private:
    void fire();

    int64_t m_origin = 0; // CLOCK_MONOTONIC nanoseconds at which now() reads 0
    int m_timerFd = -1;   // a timerfd aimed at the deadline's nanosecond; -1 where there is none
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer; // for deadlines already passed, and where there is no timerfd
    std::function<void()> m_wake;
    int64_t m_deadline = 0;
};
