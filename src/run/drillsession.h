// The drill as the program runs it: its clock, its draws, its Drill and the run control.
#pragma once

#include "core/clock.h"
#include "core/drill.h"

#include <QObject>

#include <functional>
#include <memory>

class Controls;

// One drill with everything it runs on: the clock it waits on, the random source it draws from,
// the Drill with its inverse tables filled, and the four things a teacher does to it (start a
// run, pause or resume, step over a wait, quit). The window hands it its controls and calls it;
// the worksheet makes one of its own with a clock that never waits.
class DrillSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const Controls *controls = nullptr;
        std::unique_ptr<Clock> clock;
        std::function<float()> random; // uniform in [0, 1), strictly below 1
        std::function<void()> beep;    // the cue sound, or nothing
    };
    explicit DrillSession(Parts parts, QObject *parent = nullptr);
    ~DrillSession() override;

    Drill &drill() { return m_drill; }
    const Drill &drill() const { return m_drill; }

    // A drill run of the selected kind on top of the stack: started while another waits, it lies
    // on that one, which goes on once it has ended.
    void start();
    // While paused no wait ends; the top run's wait is tested again as the pause changes.
    void setPaused(bool paused);
    void togglePause() { setPaused(!paused()); }
    bool paused() const { return m_drill.paused(); }
    // Ends the top run's wait now, even while paused; false when no wait was ended.
    bool step();
    // Destroys every run, the suspended ones with the top. The pause stays as it was.
    void quit();
    bool idle() const { return m_drill.runs.idle(); }

Q_SIGNALS:
    // The pause was set or lifted: once for each change.
    void pausedChanged(bool paused);
    // A run began while none was running, or the last one ended.
    void busyChanged(bool busy);

private:
    std::unique_ptr<Clock> m_clock;
    std::function<float()> m_random;
    Drill m_drill;
};
