// The clock of the running program: a monotonic counter and a precise single-shot timer.
#pragma once

#include "clock.h"

#include <QElapsedTimer>
#include <QTimer>

class SteadyClock final : public Clock {
public:
    SteadyClock();
    int64_t now() const override;
    void wakeAt(int64_t deadline, std::function<void()> wake) override;
    void cancel() override;

    // Nanoseconds on the same counter, for measuring how late a wake-up came.
    int64_t nowNs() const { return m_elapsed.nsecsElapsed(); }

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void()> m_wake;
    int64_t m_deadline = 0;
};
