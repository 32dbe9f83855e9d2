// The load benchmark: start-up and peak memory against a one-label Qt window, CPU and step
// lateness of a paced drill, and memory growth over a long unpaced drill, printed as one table.
//
// Run without arguments it starts a session bus and an Xvfb of its own, launches both programs
// again and again in pairs, each timed from its spawn to its first whole frame on the display
// (seen through the DAMAGE extension and read back to check it against the committed picture),
// runs itself twice more as a child (--child drill, --child growth) against the same display,
// and prints the table. The other figures come from the children's own clocks and /proc.
#include "children.h"
#include "drills.h"
#include "procreadings.h"
#include "report.h"
#include "session.h"
#include "startuppairs.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int driver(const std::string &self)
{
    Session session;
    if (!session.start())
        return 1;
    Figures f;
    f.display = session.x.display;
    f.cores = sysconf(_SC_NPROCESSORS_ONLN);
    f.loadBefore = loadAverage();
    std::fprintf(stderr, "Xvfb %s (pid %d), load average %.2f; %d to %d pairs of launches...\n",
                 f.display.c_str(), int(session.x.process.pid()), f.loadBefore, MinPairs,
                 MostPairs);
    if (!measureStartUp(session.screen, session.env, session.devNull, session.runtimeDir,
                        f.startUp))
        return 1;
    f.loadAfterLaunches = loadAverage();
    f.drill = measureDrill(self, session.env, session.devNull);
    f.growth = measureGrowth(self, session.env, session.devNull);
    if (!f.drill.refused.empty()) {
        std::fprintf(stderr, "%s: nothing measured on it would mean much\n",
                     f.drill.refused.c_str());
        return 1;
    }
    f.loadAtEnd = loadAverage();
    printReport(f);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("/proc/self/exe");
        return 1;
    }
    self[n] = 0;
    return driver(self);
}
