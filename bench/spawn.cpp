// posix_spawn with an environment of our own, and the pipes servers report on.
#include "spawn.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t spawn(const std::vector<std::string> &args, const Environment &env, int out, int err)
{
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // The pointers below borrow from these strings, so entries must stay a named local until
    // posix_spawnp returns.
    const auto entries = env.entries();
    std::vector<char *> envp;
    for (const auto &e : entries)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so a descriptor opened with O_CLOEXEC still reaches
    // the child as its stdout.
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        return -1;
    }
    return pid;
}

namespace {

// Reads one line from a pipe that a child writes once it is ready; empty after timeoutMs.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    // The timeout starts anew for each byte; end of file also ends the loop, and what was read so
    // far is returned.
    while (poll(&p, 1, timeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

} // namespace

pid_t spawnReporting(std::vector<std::string> args, const std::string &fdArgument,
                     const Environment &env, int devNull, std::string &reported)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // Only the read end closes on exec: the child must inherit the write end under the number put
    // in args.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    for (auto &a : args)
        if (const auto at = a.find(fdArgument); at != std::string::npos)
            a.replace(at, fdArgument.size(), std::to_string(fds[1]));
    const pid_t pid = spawn(args, env, devNull, devNull);
    // With our copy of the write end closed, a child that exits early gives end of file instead of
    // the full wait.
    close(fds[1]);
    if (pid > 0)
        reported = readLine(fds[0], 15000);
    close(fds[0]);
    return pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

void sleepMs(int ms)
{
    // tv_nsec must stay below one second: 1500 ms becomes 1 s and 500,000,000 ns.
    timespec t{ms / 1000, long(ms % 1000) * 1'000'000};
    nanosleep(&t, nullptr);
}
