// The launches in pairs, each timed from its spawn to its first whole frame on the display.
#include "startuppairs.h"

#include "framecheck.h"
#include "platform/steadyclock.h"
#include "procreadings.h"
#include "screen.h"
#include "spawn.h"
#include "statistics.h"
#include "window/layout.h"

#include <QImage>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Launch {
    double startupMs = -1;
    long long peakKiB = -1;
    QImage frame;
};

// One launch: process start (taken here, just before the spawn) to its window's first whole
// frame on the screen, and the peak resident set once the window has settled.
Launch launchOnce(Screen &screen, const std::string &program, const Environment &env, int devNull)
{
    Launch result;
    const int64_t t0 = monotonicNs();
    const pid_t pid = spawn({program}, env, devNull, devNull);
    if (pid < 0)
        return result;
    int64_t at = 0;
    result.frame = screen.firstFrame(at, 20000);
    if (!result.frame.isNull()) {
        result.startupMs = double(at - t0) * 1e-6;
        sleepMs(300);
        result.peakKiB = peakResidentKiB(pid);
    }
    stop(pid);
    return result;
}

QRect boardBox()
{
    for (const ControlRow &row : windowControls())
        if (row.name == u"Picture1")
            return row.place;
    return {};
}

} // namespace

bool measureStartUp(Screen &screen, const Environment &env, int devNull,
                    const std::string &keepPrefix, StartUpFigures &out)
{
    const std::string luminado = LUMINADO_PROGRAM;
    const std::string baseline = LUMINADO_BASELINE;
    // The window's first frame must be the one the class sees: the committed picture of the
    // start-up window, with the board's captions drawn.
    const QImage reference =
        QImage(QStringLiteral(LUMINADO_REFERENCE)).convertToFormat(QImage::Format_RGB32);
    const QRect board = boardBox();
    out.referenceInk = inkIn(reference, board);

    launchOnce(screen, baseline, env, devNull); // warm the caches for both
    launchOnce(screen, luminado, env, devNull);
    for (int i = 0;; ++i) {
        if (i >= MinPairs && (i - MinPairs) % PairBatch == 0) {
            const auto [low, high] = medianInterval(out.ratios);
            if (high - low <= MostSpread || i >= MostPairs)
                break;
        }
        // Each pair in turn starts with the other program, so that neither always follows the
        // other's exit.
        Launch b, l;
        if (i % 2 == 0) {
            b = launchOnce(screen, baseline, env, devNull);
            l = launchOnce(screen, luminado, env, devNull);
        } else {
            l = launchOnce(screen, luminado, env, devNull);
            b = launchOnce(screen, baseline, env, devNull);
        }
        if (b.startupMs < 0 || l.startupMs < 0) {
            std::fprintf(stderr, "a launch showed no frame\n");
            return false;
        }
        const long long ink = inkIn(l.frame, board);
        out.leastInk = out.leastInk < 0 ? ink : std::min(out.leastInk, ink);
        out.differing.push_back(pixelsDiffering(l.frame, reference));
        if (out.differing.back() != 0 && out.differingFrame.empty()) {
            // Kept for a look: the first frame that is not the reference.
            out.differingFrame = keepPrefix + "-differing-frame.png";
            l.frame.save(QString::fromStdString(out.differingFrame));
        }
        out.baselineMs.push_back(b.startupMs);
        out.luminadoMs.push_back(l.startupMs);
        out.ratios.push_back(l.startupMs / b.startupMs);
        out.baselinePeakKiB.push_back(b.peakKiB);
        out.luminadoPeakKiB.push_back(l.peakKiB);
    }
    std::sort(out.differing.begin(), out.differing.end());
    std::fprintf(stderr,
                 "board ink of the first frames: at least %lld pixels (the reference %lld)\n",
                 out.leastInk, out.referenceInk);
    if (out.leastInk < out.referenceInk * 9 / 10) {
        std::fprintf(stderr,
                     "a first frame lacks the board's captions: its start-up means little\n");
        return false;
    }
    return true;
}
