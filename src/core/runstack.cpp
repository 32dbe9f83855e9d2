// Resuming drill runs: one loop resumes the top run, pops it when it has finished and re-tests
// the wait of the run below, so that neither nesting nor a chain of finished waits grows the
// native stack.
#include "runstack.h"

#include "clock.h"

#include <QtGlobal>

#include <algorithm>

void Run::wait(Task::Handle h, int32_t ms)
{
    m_leaf = h;
    m_waitStart = m_stack->m_clock.now();
    m_waitMs = ms;
    m_skipped = false;
    if (m_stack->m_waitBegan)
        m_stack->m_waitBegan(ms);
}

RunStack::RunStack(Clock &clock) : m_clock(clock) {}

RunStack::~RunStack()
{
    clear();
}

void RunStack::push(Task task)
{
    auto run = std::make_unique<Run>(std::move(task));
    run->m_stack = this;
    run->m_task.handle().promise().run = run.get();
    m_runs.push_back(std::move(run));
    setBusy(true);
    pump(); // from inside a run, the loop already running starts it
}

void RunStack::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    pump();
}

bool RunStack::skipWait()
{
    if (m_pumping || m_runs.empty())
        return false;
    Run &top = *m_runs.back();
    if (!top.m_started || !top.m_leaf)
        return false;
    top.m_skipped = true;
    pump();
    return true;
}

void RunStack::clear()
{
    Q_ASSERT_X(!m_pumping, "RunStack::clear", "called while a run goes on");
    m_clock.cancel();
    while (!m_runs.empty())
        m_runs.pop_back();
    setBusy(false);
}

void RunStack::setBusy(bool busy)
{
    // Reported only as it changes: a run pushed as the last one ends keeps the stack busy.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_busyChanged)
        m_busyChanged(busy);
}

bool RunStack::ready(const Run &run) const
{
    if (!run.m_started || run.m_skipped)
        return true;
    return m_clock.now() - run.m_waitStart >= run.m_waitMs && !m_paused;
}

void RunStack::resume(Run &run)
{
    Task::Handle h;
    if (!run.m_started) {
        run.m_started = true;
        h = run.m_task.handle();
    } else {
        h = std::exchange(run.m_leaf, {});
        run.m_skipped = false;
        if (m_waitEnded) {
            m_waitEnded();
            Q_ASSERT_X(&run == m_runs.back().get(), "RunStack::resume",
                       "the wait-ended observer pushed a run");
        }
    }
    // A coroutine that finishes hands over to the one awaiting it, here rather than inside it.
    for (;;) {
        h.resume();
        if (!h.done())
            return;
        h = h.promise().continuation;
        if (!h)
            return;
    }
}

void RunStack::arm(const Run &run)
{
    if (m_paused) {
        m_clock.cancel(); // nothing to wait for until the drill is resumed
        return;
    }
    m_clock.wakeAt(run.m_waitStart + run.m_waitMs, [this] { pump(); });
}

void RunStack::pump()
{
    // A call from inside a run (a push, a change of the pause) leaves the work to the loop already
    // running, which looks at the top afresh after every resume.
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_runs.empty()) {
        Run &top = *m_runs.back();
        if (!ready(top)) {
            arm(top);
            break;
        }
        resume(top);
        if (top.m_task.done()) {
            // Taken off by identity: runs it pushed as it went on lie above it and stay.
            const auto at = std::find_if(m_runs.begin(), m_runs.end(),
                                         [&top](const auto &run) { return run.get() == &top; });
            const auto below = std::size_t(at - m_runs.begin());
            m_runs.erase(at);
            if (m_runEnded)
                m_runEnded(below);
            continue;
        }
        if (&top != m_runs.back().get())
            continue; // it pushed a run, which starts now, on top of it
        arm(top);
        break;
    }
    if (m_runs.empty())
        m_clock.cancel();
    m_pumping = false;
    if (m_runs.empty())
        setBusy(false);
}
