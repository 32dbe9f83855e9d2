// The children's runs, and their "name value" lines read back.
#include "drills.h"

#include "children.h"
#include "spawn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Readings = std::multimap<std::string, double>;

// Runs this program as a child and collects its "name value" lines.
Readings runChild(const std::string &self, std::vector<std::string> args, const Environment &env,
                  int devNull)
{
    Readings values;
    int fds[2];
    if (pipe(fds) != 0)
        return values;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    args.insert(args.begin(), {self, "--child"});
    const pid_t pid = spawn(args, env, fds[1], devNull);
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string name;
    double value = 0;
    while (lines >> name >> value)
        values.emplace(name, value);
    return values;
}

double valueOf(const Readings &m, const std::string &name)
{
    const auto it = m.find(name);
    return it == m.end() ? std::nan("") : it->second;
}

} // namespace

double DrillFigures::share() const
{
    return procCpu / wall * 100;
}

double DrillFigures::clockShare() const
{
    return clockCpu / wall * 100;
}

DrillFigures measureDrill(const std::string &self, const Environment &env, int devNull)
{
    std::fprintf(stderr, "%.0f s drill at pace 0.2...\n", DrillSeconds);
    const Readings drill = runChild(self, {"drill"}, env, devNull);

    DrillFigures out;
    out.wall = valueOf(drill, "wall");
    out.procCpu = valueOf(drill, "proc_cpu");
    out.clockCpu = valueOf(drill, "clock_cpu");
    for (auto [it, end] = drill.equal_range("late"); it != end; ++it)
        out.lateUs.push_back(it->second * 1e-3);
    std::sort(out.lateUs.begin(), out.lateUs.end());

    // A drawn board holds some thousands of pixels of text; without them the CPU is not the
    // drill's as the class sees it.
    const double inkAtStart = valueOf(drill, "board_ink");
    const double inkAtEnd = valueOf(drill, "board_ink_end");
    std::fprintf(stderr, "board ink: %.0f pixels as the measured span began, %.0f as it ended\n",
                 inkAtStart, inkAtEnd);
    if (std::isnan(out.wall))
        out.refused = "the drill reported nothing";
    else if (!(inkAtStart >= 2000 && inkAtEnd >= 2000))
        out.refused = "the board showed no text";
    return out;
}

GrowthFigures measureGrowth(const std::string &self, const Environment &env, int devNull)
{
    std::fprintf(stderr, "%d questions at pace 0...\n", GrowthQuestions);
    const Readings growth = runChild(self, {"growth"}, env, devNull);
    return {valueOf(growth, "rss_growth"), valueOf(growth, "anon_growth"),
            valueOf(growth, "heap_growth"), valueOf(growth, "questions"),
            valueOf(growth, "seconds")};
}
