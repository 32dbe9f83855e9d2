// A process that the benchmark started and ends.
#pragma once

#include "spawn.h"

#include <sys/types.h>

// Owns a started process by its id and ends it as it goes: a server is never left behind.
class StartedProcess {
public:
    StartedProcess() = default;
    StartedProcess(const StartedProcess &) = delete;
    StartedProcess &operator=(const StartedProcess &) = delete;
    ~StartedProcess() { end(); }

    // Takes on pid (-1: none), ending the one held before.
    void hold(pid_t pid)
    {
        end();
        m_pid = pid;
    }
    // Ends the process now.
    void end()
    {
        stop(m_pid);
        m_pid = -1;
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};
