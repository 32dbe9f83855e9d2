// The coroutine type of a drill run and of each question: it owns its frame.
#pragma once

// moc of Qt 6.4 cannot parse the concepts that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <exception>
#include <utility>

class Run;

// A lazily started coroutine that returns nothing. Destroying a Task destroys its coroutine
// wherever it stands, and with it every task it awaits. It knows nothing of the clock: a wait
// belongs to the run stack, which cancels the wake-up as it destroys its runs (RunStack::clear),
// so a run's Task is destroyed only by the stack.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Run *run = nullptr;  // the drill run this coroutine belongs to
        Handle continuation; // the coroutine awaiting this one; none for a run's own
        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }
    };

    Task() = default;
    Task(Task &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() { reset(); }

    Handle handle() const noexcept { return m_handle; }
    bool done() const noexcept { return !m_handle || m_handle.done(); }

    // Awaiting a task runs it at once, inline. The awaiting coroutine is suspended only when the
    // task stops at a wait; the run stack resumes it when the task has finished. No symmetric
    // transfer: GCC does not turn that into a tail call in unoptimised or sanitised builds.
    auto operator co_await() &&noexcept
    {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(Handle parent) const noexcept
            {
                child.promise().run = parent.promise().run;
                child.promise().continuation = parent;
                child.resume();
                return !child.done();
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{m_handle};
    }

private:
    explicit Task(Handle handle) noexcept : m_handle(handle) {}
    void reset() noexcept
    {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }

    Handle m_handle;
};
