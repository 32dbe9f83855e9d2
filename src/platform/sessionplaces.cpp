// The runtime directory and the session bus that the program's libraries use.
#include "sessionplaces.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string &path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A runtime directory that Qt and the sound library take as it is, changing nothing: a
// directory of this user's, not a link, that only the user can enter.
bool usable(const std::string &path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 07777) == 0700;
}

// The session bus that the bus library finds in the runtime directory by itself.
bool busIn(const std::string &runtime)
{
    struct stat st {};
    return stat((runtime + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == geteuid();
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// A directory and what is in it, never following a link out of it.
void removeTree(const std::string &path)
{
    nftw(
        path.c_str(),
        [](const char *entry, const struct stat *, int, FTW *) {
            std::remove(entry);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// The keeper: waits, holding nothing else of the program's, until the program's end closes the
// pipe, then removes the directory. It outlives the program only by that.
[[noreturn]] void keep(int pipe, const std::string &path)
{
    // A Ctrl+C or a hang-up goes to the whole process group: the keeper stays to clean up.
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT})
        std::signal(signal, SIG_IGN);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        close(fd);
    char byte = 0;
    for (;;) {
        const ssize_t got = read(pipe, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
    }
    removeTree(path);
    _exit(0);
}

} // namespace

SessionPlaces::SessionPlaces()
{
    // A runtime directory that the session names and that exists is the session's to judge; one
    // that it does not name, or that is not there, would be made by Qt where it is named, or as
    // its own in the temporary folder.
    const std::string named = environment("XDG_RUNTIME_DIR");
    if (named.empty() || !exists(named)) {
        const std::string users = "/run/user/" + std::to_string(geteuid());
        if (usable(users)) {
            setenv("XDG_RUNTIME_DIR", users.c_str(), 1);
        } else {
            const std::string temp = environment("TMPDIR");
            std::string path = (temp.empty() ? std::string("/tmp") : temp) + "/luminado-XXXXXX";
            if (mkdtemp(path.data())) {
                m_private = path;
                setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
                startKeeper();
            }
        }
    }
    // Without an address the bus library looks in the runtime directory, and finding no bus
    // there starts one of its own; an address it cannot open keeps it from that, and the program
    // runs without what needs the bus.
    if (environment("DBUS_SESSION_BUS_ADDRESS").empty() && !busIn(environment("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void SessionPlaces::startKeeper()
{
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t keeper = fork();
    if (keeper == 0) {
        close(fds[1]);
        keep(fds[0], m_private);
    }
    close(fds[0]);
    if (keeper > 0)
        m_keeper = fds[1];
    else
        close(fds[1]);
}

SessionPlaces::~SessionPlaces()
{
    if (!m_private.empty())
        removeTree(m_private);
    if (m_keeper >= 0)
        close(m_keeper);
}
