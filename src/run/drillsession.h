// The drill as the program runs it: its clock, its draws, its Drill and the run control.
#pragma once

#include "core/clock.h"
#include "core/drill.h"
#include "core/seededrandom.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Controls;

// A drill as a worksheet makes it again: the option button of its kind, its questions, and the
// sheet number its draws were seeded with.
struct NumberedDrill {
    int option = 0;
    int64_t count = 0;
    uint32_t sheetNumber = 0;
    // The x of the latest f-kind question as the run started, which its first f-kind question
    // avoids: carried from drill to drill, so a sheet makes the run again only from it.
    int16_t lastValueX = 0;
    bool operator==(const NumberedDrill &) const = default;
};

// One drill with everything it runs on: the clock it waits on, the random sources it draws from,
// the Drill with its inverse tables filled, and the four things a teacher does to it (start a
// run, pause or resume, step over a wait, quit). The window hands it its controls and calls it;
// the worksheet makes one of its own with a clock that never waits.
//
// Each run draws from a source of its own, seeded with a sheet number taken as it starts: a
// worksheet of that number and kind holds the run's questions. A run nested in another takes a
// number of its own, and the run below goes on with its own source once it has ended.
class DrillSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const Controls *controls = nullptr;
        std::unique_ptr<Clock> clock;
        // Draws in place of the runs' own sources, uniform in [0, 1) and strictly below 1: a
        // test's script. Without it each run draws from its sheet number.
        std::function<float()> random;
        std::function<void()> beep; // the cue sound, or nothing
        // The sheet number of each run as it starts.
        std::function<uint32_t()> sheetNumber;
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
    // The latest run started of a kind and at least one question, nested or not, as it started;
    // none before the first.
    std::optional<NumberedDrill> lastDrill() const { return m_lastDrill; }

Q_SIGNALS:
    // The pause was set or lifted: once for each change.
    void pausedChanged(bool paused);
    // A run began while none was running, or the last one ended.
    void busyChanged(bool busy);
    // A run of a kind and at least one question started, nested or not: lastDrill() from now.
    void drillStarted(const NumberedDrill &drill);

private:
    float draw();

    std::unique_ptr<Clock> m_clock;
    std::function<float()> m_random;
    std::function<uint32_t()> m_sheetNumber;
    // One for each run on the stack, in the stack's order.
    std::vector<SeededRandom> m_sources;
    std::optional<NumberedDrill> m_lastDrill;
    Drill m_drill;
};
