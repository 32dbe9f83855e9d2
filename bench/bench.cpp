// The load benchmark: start-up and peak memory against a one-label Qt window, CPU and step
// lateness of paced drills, and memory growth over a long unpaced drill, printed as one table.
//
// Run without arguments it starts a session bus and an Xvfb of its own, launches both programs
// again and again in pairs, each timed from its spawn to its first whole frame on the display
// (seen through the DAMAGE extension and read back to check it against the committed picture),
// runs itself as a child (--child drill, --child growth) against the same display and, for the
// drills in full screen, against displays of their own size, and prints the table. The other
// figures come from the children's own clocks and /proc.
#include "children.h"
#include "drills.h"
#include "procreadings.h"
#include "report.h"
#include "session.h"
#include "startuppairs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The paced drills: answers off and on in the window at 1x, and on as a class runs it, in full
// screen on a projector and on a 4K screen.
const DrillSetting Drills[] = {
    {.answers = false, .targetPercent = 0.5},
    {.answers = true, .targetPercent = 0.5},
    {.answers = true, .screenWidth = 1920, .screenHeight = 1080},
    {.answers = true, .screenWidth = 3840, .screenHeight = 2160, .targetPercent = 0.8},
};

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
    for (const DrillSetting &setting : Drills)
        f.drills.push_back(measureDrill(self, setting, session.env, session.devNull));
    f.growth = measureGrowth(self, session.env, session.devNull);
    f.loadAtEnd = loadAverage();
    printReport(f);
    // A drill that gave no figure is a fault in the run, not a figure.
    return std::any_of(f.drills.begin(), f.drills.end(),
                       [](const DrillFigures &d) { return !d.refused.empty(); })
               ? 1
               : 0;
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
