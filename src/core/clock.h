// The millisecond clock and its one wake-up, the seam through which drill runs wait.
#pragma once

#include <cstdint>
#include <functional>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic 64-bit counter.
    virtual int64_t now() const = 0;
    // Calls wake once, as soon as now() has reached deadline and pending window events have had
    // their turn; a deadline already passed still goes back through the event loop. A later call
    // replaces the earlier one.
    virtual void wakeAt(int64_t deadline, std::function<void()> wake) = 0;
    virtual void cancel() = 0;
};
