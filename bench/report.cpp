// The table's rows, each figure judged against its target.
#include "report.h"

#include "children.h"
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Start-up is not judged with the load average above this share of the cores, before or after
// the launches: other work held them.
constexpr double MostLoadPerCore = 0.25;

// NaN has to be caught first, as it fails every comparison and would read "over". A figure equal
// to its target is "met".
const char *verdict(double figure, double target)
{
    if (std::isnan(figure))
        return "not measured";
    return figure <= target ? "met" : "over";
}

void printStartUp(const Figures &f)
{
    const StartUpFigures &s = f.startUp;
    const int pairs = int(s.ratios.size());
    const double medL = median(s.luminadoMs), medB = median(s.baselineMs);
    // The median of the ratios, not the ratio of the medians: a slow spell that hits both launches
    // of a pair cancels out, as 120/100 and 240/200 are both 1.2. It may therefore differ from the
    // quotient of the two times printed beside it.
    const double ratio = median(s.ratios);
    const auto [low, high] = medianInterval(s.ratios);
    // Too loaded to judge: the pairs disagree too much, or other work held the cores.
    const double load = std::max(f.loadBefore, f.loadAfterLaunches);
    // With 8 cores the load may reach 8 × 0.25 = 2.0. A load that could not be read is -1 and
    // cannot trip the test.
    if (high - low > MostSpread || load > double(f.cores) * MostLoadPerCore) {
        std::printf("| start-up to first frame, median of %d pairs | %.1f ms | %.1f ms | not "
                    "judged: ratio %.2f–%.2f (95 %% interval), load %.2f | ≤ 1.2 | machine "
                    "too loaded to judge |\n",
                    pairs, medL, medB, low, high, load);
    } else {
        std::printf("| start-up to first frame, median of %d per-pair ratios | %.1f ms | %.1f ms "
                    "| ratio %.2f (95 %% interval %.2f–%.2f) | ≤ 1.2 | %s |\n",
                    pairs, medL, medB, ratio, low, high, verdict(ratio, 1.2));
    }
    // Judged even when the start-up time is not. The conversion to double keeps the quotient from
    // being cut to a whole number.
    const double hwmL = double(median(s.luminadoPeakKiB));
    const double hwmB = double(median(s.baselinePeakKiB));
    std::printf("| peak RSS (VmHWM), median of %d | %.1f MiB | %.1f MiB | ratio %.2f | ≤ 1.3 | "
                "%s |\n",
                pairs, hwmL / 1024, hwmB / 1024, hwmL / hwmB, verdict(hwmL / hwmB, 1.3));
}

// The drill with answers on at 1x, which the full-screen ones stand beside.
const DrillFigures *answersAtOne(const std::vector<DrillFigures> &drills)
{
    // The result points into the caller's vector, so it holds only while that vector is unchanged.
    for (const DrillFigures &d : drills)
        if (d.setting.answers && !d.setting.fullScreen())
            return &d;
    return nullptr;
}

// Prints one row. atOne may be null, and the comparison with the drill at 1x is then left out.
void printDrill(const DrillFigures &d, const DrillFigures *atOne)
{
    const DrillSetting &s = d.setting;
    std::string measure = s.differences();
    // The zoom is shown only for a drill that gave figures; a refused one may have no scale to
    // show.
    if (s.fullScreen() && d.refused.empty()) {
        char zoom[32];
        std::snprintf(zoom, sizeof zoom, " (%.2f×)", d.scale);
        measure += zoom;
    }
    char target[32] = "";
    // A negative target means there is none, and both the target and the verdict cells stay empty.
    if (s.targetPercent >= 0)
        std::snprintf(target, sizeof target, "≤ %.1f %%", s.targetPercent);
    const char *judged = s.targetPercent >= 0 ? verdict(d.share(), s.targetPercent) : "";
    // This row gives the planned DrillSeconds, because a refused drill may have no measured span;
    // the row further down gives the span itself.
    if (!d.refused.empty()) {
        std::printf("| CPU, %.0f s drill at pace 0.2%s | | | not measured: %s | %s | %s |\n",
                    DrillSeconds, measure.c_str(), d.refused.c_str(), target, judged);
        return;
    }
    std::string beside;
    // A refused drill at 1x would put NaN in the brackets, so it is not set beside this one.
    if (s.fullScreen() && atOne && atOne->refused.empty()) {
        char text[48];
        std::snprintf(text, sizeof text, " (1×: %.3f %%)", atOne->share());
        beside = text;
    }
    std::printf("| CPU, %.0f s drill at pace 0.2%s | %.2f s utime+stime | | %.3f %% of a core%s "
                "| %s | %s |\n",
                d.wall, measure.c_str(), d.procCpu, d.share(), beside.c_str(), target, judged);
}

void printLateness(const DrillFigures &d)
{
    const std::vector<double> &lateUs = d.lateUs;
    // A drill without recorded waits gives NaN in all three, printed as "not measured" where there
    // is a target. The test also guards back(), which is undefined on an empty vector.
    const double lateMedian = lateUs.empty() ? std::nan("") : median(lateUs);
    const double lateP99 = lateUs.empty() ? std::nan("") : quantile(lateUs, 0.99);
    const double lateMax = lateUs.empty() ? std::nan("") : lateUs.back();
    std::printf("| step lateness (ended − began − requested), median of %zu steps | | | %.0f µs | "
                "≤ 1000 µs | %s |\n",
                lateUs.size(), lateMedian, verdict(lateMedian, 1000));
    std::printf("| step lateness, p99 | | | %.0f µs | ≤ 3000 µs | %s |\n", lateP99,
                verdict(lateP99, 3000));
    std::printf("| step lateness, maximum | | | %.0f µs | | |\n", lateMax);
}

void printGrowth(const GrowthFigures &g)
{
    // 49152 bytes are 48 KiB and meet the 64 KiB target; memory that shrank gives a negative
    // figure and meets it too.
    const double growthKiB = g.residentBytes / 1024.0;
    // The number of questions is the one the child reported, not the one asked for.
    std::printf("| RSS growth over %.0f questions at pace 0, after %d | anonymous %+.0f KiB, "
                "malloc in use %+.0f KiB | | %.0f KiB | ≤ 64 KiB | %s |\n",
                g.questions, WarmUpQuestions, g.anonymousBytes / 1024, g.heapBytes / 1024,
                growthKiB, verdict(growthKiB, 64));
}

// The samples and the finer readings behind the table.
void printNotes(const Figures &f)
{
    const StartUpFigures &s = f.startUp;
    std::printf("\nStart-up in ms, luminado:");
    for (double v : s.luminadoMs)
        std::printf(" %.1f", v);
    std::printf("\nStart-up in ms, baseline:");
    for (double v : s.baselineMs)
        std::printf(" %.1f", v);
    // front() and back() need at least one entry, and stand for the least and the most only if the
    // list is ascending.
    std::printf("\nFirst frames against the reference picture: %lld to %lld pixels differ; board "
                "ink at least %lld pixels (the reference %lld).",
                s.differing.front(), s.differing.back(), s.leastInk, s.referenceInk);
    if (!s.differingFrame.empty())
        std::printf(" The first that differs: %s.", s.differingFrame.c_str());
    // Needs at least one drill. The first has its own wording here, since differences() is empty
    // for answers off at 1x.
    std::printf("\nDrill CPU by CLOCK_PROCESS_CPUTIME_ID: %.3f %% of a core",
                f.drills[0].clockShare());
    // substr(2) turns ", answers on" into "answers on". It would throw on an empty text, so each
    // drill after the first must differ from the plain one.
    for (std::size_t i = 1; i < f.drills.size(); ++i)
        std::printf("; %s %.3f %%", f.drills[i].setting.differences().substr(2).c_str(),
                    f.drills[i].clockShare());
    std::printf(". %.0f questions at pace 0 took %.1f s.\n", f.growth.questions, f.growth.seconds);
}

} // namespace

void printReport(const Figures &f)
{
    std::printf("Luminado under load: Xvfb %s, %ld cores, load average %.2f before the launches, "
                "%.2f after them, %.2f at the end\n\n",
                f.display.c_str(), f.cores, f.loadBefore, f.loadAfterLaunches, f.loadAtEnd);
    std::printf("| measure | luminado | baseline (one QLabel) | figure | target | |\n");
    std::printf("|---|---|---|---|---|---|\n");
    printStartUp(f);
    // Looked up once, before the rows, so the full-screen drills can quote it wherever it stands
    // in the list.
    const DrillFigures *atOne = answersAtOne(f.drills);
    for (const DrillFigures &d : f.drills)
        printDrill(d, atOne);
    printLateness(f.drills[0]);
    printGrowth(f.growth);
    printNotes(f);
}
