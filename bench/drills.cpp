// The children's runs: where each happens, and their "name value" lines read back.
#include "drills.h"

#include "children.h"
#include "screen.h"
#include "spawn.h"
#include "windowmanager.h"
#include "xvfb.h"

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
    // Every early way out hands back an empty map. valueOf() then gives NaN for each name, which
    // is how a run that never happened reaches the caller.
    Readings values;
    int fds[2];
    if (pipe(fds) != 0)
        return values;
    // Close-on-exec keeps the read end out of the program the child turns into; only this process
    // reads the pipe.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // {"drill", "--answers"} becomes {self, "--child", "drill", "--answers"}, so the kind of run
    // lands in argv[2], where child() looks for it.
    args.insert(args.begin(), {self, "--child"});
    const pid_t pid = spawn(args, env, fds[1], devNull);
    // This process's own copy of the write end has to go first: read() reports the end of the data
    // only once no writer is left, and the loop below would otherwise wait for ever.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Drained to the end before waitpid(): a drill prints a line for each wait, and a child
    // blocked on a full pipe would never exit.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    // Only for a real pid, since waitpid(-1) would wait for any child of this process. The status
    // goes unused: a failed run shows in the names it did not print.
    if (pid > 0)
        waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string name;
    double value = 0;
    // Stops at the first pair that does not parse, keeping those before it. Names may repeat, as
    // "late" does, hence the multimap.
    while (lines >> name >> value)
        values.emplace(name, value);
    return values;
}

// For names printed once. A missing one gives NaN rather than 0, which would pass for a very good
// figure.
double valueOf(const Readings &m, const std::string &name)
{
    const auto it = m.find(name);
    return it == m.end() ? std::nan("") : it->second;
}

// A display of the drill's own size with a window manager on it, for the drill's run.
Readings runFullScreen(const std::string &self, const std::vector<std::string> &args,
                       const DrillSetting &setting, Environment env, int devNull)
{
    // Destroyed in reverse order: the window manager, then the connection, then the display that
    // both of them use.
    Xvfb x;
    Screen screen;
    WindowManager manager;
    const std::string size =
        std::to_string(setting.screenWidth) + "x" + std::to_string(setting.screenHeight) + "x24";
    if (!x.start(env, devNull, size))
        return {};
    // env is this function's own copy, so the caller's environment keeps the benchmark's display
    // for the next runs.
    env.set("DISPLAY", x.display);
    if (!screen.open(x.display) || !manager.start(env, devNull, screen)) {
        std::fprintf(stderr, "no window manager on %s\n", x.display.c_str());
        return {};
    }
    return runChild(self, args, env, devNull);
}

} // namespace

// Each part brings its own leading comma and space, so the text can follow "pace 0.2" directly;
// printNotes() cuts those two characters off again.
std::string DrillSetting::differences() const
{
    std::string out = answers ? ", answers on" : "";
    if (fullScreen())
        out +=
            ", full screen " + std::to_string(screenWidth) + " × " + std::to_string(screenHeight);
    return out;
}

double DrillFigures::share() const
{
    // 0.1 s of CPU over a wall of 20 s gives 0.5. A refused drill gives NaN, which verdict() turns
    // into "not measured".
    return refused.empty() ? procCpu / wall * 100 : std::nan("");
}

double DrillFigures::clockShare() const
{
    return refused.empty() ? clockCpu / wall * 100 : std::nan("");
}

DrillFigures measureDrill(const std::string &self, const DrillSetting &setting,
                          const Environment &env, int devNull)
{
    std::vector<std::string> args{"drill"};
    if (setting.answers)
        args.push_back("--answers");
    if (setting.fullScreen())
        args.push_back("--full-screen");
    std::fprintf(stderr, "%.0f s drill at pace 0.2%s...\n", DrillSeconds,
                 setting.differences().c_str());
    const Readings drill = setting.fullScreen() ? runFullScreen(self, args, setting, env, devNull)
                                                : runChild(self, args, env, devNull);

    DrillFigures out;
    out.setting = setting;
    out.wall = valueOf(drill, "wall");
    out.procCpu = valueOf(drill, "proc_cpu");
    out.clockCpu = valueOf(drill, "clock_cpu");
    out.scale = valueOf(drill, "scale");
    out.windowWidth = int(valueOf(drill, "window_width"));
    out.windowHeight = int(valueOf(drill, "window_height"));
    // The child prints nanoseconds; 250000 becomes 250 µs.
    for (auto [it, end] = drill.equal_range("late"); it != end; ++it)
        out.lateUs.push_back(it->second * 1e-3);
    // The report takes the last element as the maximum, so the order matters beyond this function.
    std::sort(out.lateUs.begin(), out.lateUs.end());

    // A drawn board holds some thousands of pixels of text; without them the CPU is not the
    // drill's as the class sees it.
    const double inkAtStart = valueOf(drill, "board_ink");
    const double inkAtEnd = valueOf(drill, "board_ink_end");
    std::fprintf(stderr, "board ink: %.0f pixels as the measured span began, %.0f as it ended\n",
                 inkAtStart, inkAtEnd);
    // The first reason that holds is kept. A child without output has NaN for its ink too, and the
    // negated test below is true for NaN, so the missing wall must be asked about first to name
    // the real cause.
    if (std::isnan(out.wall))
        out.refused = "the drill reported nothing";
    else if (!(inkAtStart >= 2000 && inkAtEnd >= 2000))
        out.refused = "the board showed no text";
    else if (setting.fullScreen() &&
             (out.windowWidth != setting.screenWidth || out.windowHeight != setting.screenHeight))
        out.refused = "the window was " + std::to_string(out.windowWidth) + " × " +
                      std::to_string(out.windowHeight) + ", not in full screen";
    if (!out.refused.empty())
        std::fprintf(stderr, "%s: nothing measured on it would mean much\n", out.refused.c_str());
    return out;
}

GrowthFigures measureGrowth(const std::string &self, const Environment &env, int devNull)
{
    std::fprintf(stderr, "%d questions at pace 0...\n", GrowthQuestions);
    const Readings growth = runChild(self, {"growth"}, env, devNull);
    // No refusal here: a figure the child did not print stays NaN and is judged "not measured" in
    // the table.
    return {valueOf(growth, "rss_growth"), valueOf(growth, "anon_growth"),
            valueOf(growth, "heap_growth"), valueOf(growth, "questions"),
            valueOf(growth, "seconds")};
}
