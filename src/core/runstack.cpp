// Resuming drill runs: one loop resumes the top run, pops it when it has finished and re-tests
// the wait of the run below, so that neither nesting nor a chain of finished waits grows the
// native stack.
#include "runstack.h"

#include "clock.h"

void Run::wait(Task::Handle h, int32_t ms)
{
    m_leaf = h;
    m_waitStart = m_stack->m_clock.now();
    m_waitMs = ms;
    if (m_stack->m_waitBegan)
        m_stack->m_waitBegan(ms);
}

RunStack::RunStack(Clock &clock, const int16_t &paused) : m_clock(clock), m_paused(paused) {}

RunStack::~RunStack()
{
    clear();
}

void RunStack::push(Task task)
{
    auto run = std::make_unique<Run>(std::move(task));
    run->m_stack = this;
    run->m_task.handle().promise().run = run.get();
    const bool wasIdle = m_runs.empty();
    m_runs.push_back(std::move(run));
    if (wasIdle && m_busyChanged)
        m_busyChanged(true);
    pump();
}

void RunStack::retest()
{
    pump();
}

void RunStack::clear()
{
    m_clock.cancel();
    const bool wasBusy = !m_runs.empty();
    while (!m_runs.empty())
        m_runs.pop_back();
    if (wasBusy && m_busyChanged)
        m_busyChanged(false);
}

bool RunStack::ready(const Run &run) const
{
    if (!run.m_started)
        return true;
    return m_clock.now() - run.m_waitStart >= run.m_waitMs && m_paused != 1;
}

void RunStack::resume(Run &run)
{
    Task::Handle h;
    if (!run.m_started) {
        run.m_started = true;
        h = run.m_task.handle();
    } else {
        h = std::exchange(run.m_leaf, {});
        if (m_waitEnded)
            m_waitEnded();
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
    if (m_paused == 1) {
        m_clock.cancel(); // nothing to wait for until the drill is resumed
        return;
    }
    m_clock.wakeAt(run.m_waitStart + run.m_waitMs, [this] { pump(); });
}

void RunStack::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    bool ended = false;
    while (!m_runs.empty()) {
        Run &top = *m_runs.back();
        if (!ready(top)) {
            arm(top);
            break;
        }
        resume(top);
        if (top.m_task.done()) {
            m_runs.pop_back();
            ended = m_runs.empty();
            if (m_runEnded)
                m_runEnded(m_runs.size());
            continue;
        }
        arm(top);
        break;
    }
    if (m_runs.empty())
        m_clock.cancel();
    m_pumping = false;
    if (ended && m_busyChanged)
        m_busyChanged(false);
}
