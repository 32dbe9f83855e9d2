// Drill runs on a stack: a run started while another waits lies on top of it, and only the top
// run goes on.
#pragma once

#include "task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Clock;

// One drill run: its coroutine and the one wait it stands at.
class Run {
public:
    explicit Run(Task task) : m_task(std::move(task)) {}

    // Called by Delay: the coroutine h stops until ms milliseconds have passed.
    void wait(Task::Handle h, int32_t ms);

private:
    friend class RunStack;
    Task m_task;
    Task::Handle m_leaf; // the innermost coroutine, stopped at the wait
    int64_t m_waitStart = 0;
    int32_t m_waitMs = 0;
    bool m_started = false;
    bool m_skipped = false; // its wait ends at the next test, whatever the clock or the pause

    class RunStack *m_stack = nullptr;
};

// The stack of drill runs, top last.
//
// While a run goes on (inside its coroutine, or in the wait-began or run-ended observer; the
// busy-changed observer is only ever called outside of it):
// - push may be called. The new run lies on top of the one going on and starts as soon as that
//   one stands at its next wait or has finished, before the outermost call into the stack
//   returns. From then on it is the top: only it goes on, and only its wait sets the clock.
//   A run that finishes is taken off wherever it lies, so one that pushed on its way out goes
//   and the run it pushed stays.
// - setPaused may be called; the run's wait is tested against it as the run stops there.
// - clear may not be called: it would destroy the coroutine that is running (asserted).
// The wait-ended observer may not push (asserted): it is called as the run is about to go on,
// so a run it pushed would lie on one that goes on anyway.
//
// While every run stands at its wait (the event loop's turn), any call is fine. A run pushed then
// starts at once, and its wait replaces the old top's wake-up.
class RunStack {
public:
    explicit RunStack(Clock &clock);
    ~RunStack();
    RunStack(const RunStack &) = delete;
    RunStack &operator=(const RunStack &) = delete;

    // Starts a run on top of the stack; it runs to its first wait before this returns, or, from
    // inside a run, once the run going on has stopped.
    void push(Task run);
    // While paused no wait ends. The time paused still counts: a wait whose time ran out
    // meanwhile ends as the pause is lifted. The top run's wait is tested again here, so that
    // a change of the pause takes effect at once.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Ends the top run's wait now, as if its time had passed and even while paused: the run goes
    // on to its next wait, where a pause holds it again, so one call moves a drill on by one wait
    // and never more. A wait below the top keeps its own time. Returns whether a wait was ended:
    // none when the stack is idle, or when called from inside a run (which stands at no wait).
    bool skipWait();
    // Destroys every run, top first.
    void clear();

    std::size_t depth() const { return m_runs.size(); }
    bool idle() const { return m_runs.empty(); }

    // Called when the stack goes from empty to busy and from busy to empty.
    void setBusyChanged(std::function<void(bool)> busyChanged)
    {
        m_busyChanged = std::move(busyChanged);
    }
    // Called as each run ends, with the number of runs left below it.
    void setRunEnded(std::function<void(std::size_t)> runEnded)
    {
        m_runEnded = std::move(runEnded);
    }
    // Called as each wait begins, with its milliseconds, and as a waiting run goes on.
    void setWaitObserver(std::function<void(int32_t)> began, std::function<void()> ended)
    {
        m_waitBegan = std::move(began);
        m_waitEnded = std::move(ended);
    }

private:
    friend class Run;
    void pump();
    bool ready(const Run &run) const;
    void resume(Run &run);
    void arm(const Run &run);
    void setBusy(bool busy);

    Clock &m_clock;
    std::vector<std::unique_ptr<Run>> m_runs;
    std::function<void(bool)> m_busyChanged;
    std::function<void(int32_t)> m_waitBegan;
    std::function<void(std::size_t)> m_runEnded;
    std::function<void()> m_waitEnded;
    bool m_pumping = false; // inside pump's loop: calls from a run leave the work to it
    bool m_busy = false;    // as last reported to busyChanged
    bool m_paused = false;
};

// The paced wait: ends once at least ms milliseconds have passed since it began and the drill
// is not paused. Time spent paused counts. Even a wait of 0 goes back through the event loop.
class Delay {
public:
    explicit Delay(int32_t ms) noexcept : m_ms(ms) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().run->wait(h, m_ms); }
    void await_resume() const noexcept {}

private:
    int32_t m_ms;
};
