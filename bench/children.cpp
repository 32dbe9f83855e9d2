// The paced drill and the long unpaced one, run on the real window built by the program's own
// start-up.
#include "children.h"

#include "app/startup.h"
#include "framecheck.h"
#include "platform/steadyclock.h"
#include "printing.h"
#include "procreadings.h"
#include "window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const int64_t ChildStart = monotonicNs(); // near enough to the process start

// Pixels of the board drawn in its text colours, on the screen: the drill's figures mean nothing
// if its captions are not there.
long long boardInk(Form1 &window)
{
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    return inkIn(shot, control<QWidget>(window, u"Picture1"_s)->geometry());
}

// A paced drill: CPU share over the measured span and the lateness of every wait within it.
int childDrill(Form1 &window, bool answers, double seconds)
{
    struct Lateness {
        int64_t began = 0;
        int32_t ms = 0;
        bool recording = false;
        std::vector<int64_t> ns;
    };
    static Lateness late;
    window.drill().runs.setWaitObserver(
        [](int32_t ms) {
            late.began = monotonicNs();
            late.ms = ms;
        },
        [] {
            const int64_t now = monotonicNs();
            if (late.recording && late.began != 0)
                late.ns.push_back(now - late.began - int64_t(late.ms) * 1'000'000);
            late.began = 0;
        });

    control<QComboBox>(window, u"Combo1"_s)->setEditText(u"0.2"_s);
    control<QComboBox>(window, u"Combo2"_s)->setEditText(u"100000"_s);
    if (answers)
        control<QCheckBox>(window, u"Check1"_s)->setChecked(true); // 答えあり, as a class runs it
    control<QPushButton>(window, u"Command1"_s)->click();

    // The span is timed from its own start: reading a full screen's board for its ink takes a
    // while, and that is not the drill's.
    static double proc0 = 0, cpu0 = 0;
    static int64_t wall0 = 0;
    const auto end = [&window] {
        const double wall = double(monotonicNs() - wall0) * 1e-9;
        const double proc = procStatCpuSeconds() - proc0;
        const double cpu = cpuClockSeconds() - cpu0;
        late.recording = false;
        std::printf("wall %.6f\nproc_cpu %.6f\nclock_cpu %.6f\nsteps %zu\n", wall, proc, cpu,
                    late.ns.size());
        std::printf("board_ink_end %lld\n", boardInk(window));
        for (int64_t ns : late.ns)
            std::printf("late %lld\n", (long long)ns);
        std::fflush(stdout);
        control<QPushButton>(window, u"Command2"_s)->click(); // 終了
    };
    QTimer::singleShot(1000, &window, [&window, seconds, end] { // past the first question's layout
        std::printf("board_ink %lld\n", boardInk(window));
        late.recording = true;
        late.began = 0;
        proc0 = procStatCpuSeconds();
        cpu0 = cpuClockSeconds();
        wall0 = monotonicNs();
        // Precise: a coarse timer of that length may come a second late or early.
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &window, end);
    });
    return QApplication::exec();
}

// Memory growth: a warm-up drill at pace 0, a pause until the start-up's aftermath is over, then
// the measured drill. Qt's pooled threads of the start-up end 30 s after their last task, and
// their exit faults in 64 KiB of libc's code (the kernel's fault-around): that is not the drill's.
int childGrowth(Form1 &window, int questions)
{
    control<QComboBox>(window, u"Combo1"_s)->setEditText(u"0"_s);
    auto *combo2 = control<QComboBox>(window, u"Combo2"_s);
    auto *start = control<QPushButton>(window, u"Command1"_s);
    struct Sample {
        long long resident = 0;
        long long anonymous = 0;
        long long heap = 0;
        int64_t at = 0;
    };
    static Sample before;
    static bool measuring = false;
    const auto sample = [] {
        return Sample{residentBytes(), anonymousBytes(), heapInUse(), monotonicNs()};
    };
    const auto measure = [&window, combo2, start, questions, sample] {
        measuring = true;
        combo2->setEditText(QString::number(questions));
        before = sample();
        start->click();
    };
    QObject::connect(&window, &Form1::busyChanged, &window, [&window, measure, sample](bool busy) {
        if (busy)
            return;
        // Go on from the event loop, not from inside the run stack that just emptied.
        if (!measuring) {
            const int64_t settled = ChildStart + 35'000'000'000;
            QTimer::singleShot(int(std::max<int64_t>(0, settled - monotonicNs()) / 1'000'000),
                               &window, measure);
            return;
        }
        const Sample after = sample();
        std::printf("rss_growth %lld\nanon_growth %lld\nheap_growth %lld\nquestions %lld\n"
                    "seconds %.6f\n",
                    after.resident - before.resident, after.anonymous - before.anonymous,
                    after.heap - before.heap, (long long)(window.drill().QuestionNo - 1),
                    double(after.at - before.at) * 1e-9);
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QCoreApplication::quit);
    });
    combo2->setEditText(QString::number(WarmUpQuestions));
    start->click();
    return QApplication::exec();
}

// Shows the window as the program does, in full screen or not, and waits until it is on the
// screen: a full screen once the window manager has given it the whole screen and the layout is
// zoomed to it.
void showWindow(Form1 &window, bool fullScreen)
{
    if (fullScreen)
        window.setFullScreen(true);
    else
        window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The size the window manager gives it may come after the first exposure; a window that
    // does not get it is told by its size, which the driver checks.
    const int64_t deadline = monotonicNs() + 10'000'000'000;
    while (fullScreen && window.size() != window.screen()->size() && monotonicNs() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("window_width %d\nwindow_height %d\nscale %.6f\n", window.width(), window.height(),
                window.scale());
}

} // namespace

int child(int argc, char *argv[])
{
    const bool drill = std::strcmp(argv[2], "drill") == 0;
    const bool printing = std::strcmp(argv[2], "printing") == 0;
    bool answers = false;
    bool fullScreen = false;
    double amount = 0; // the seconds of the drill or the questions of the growth
    for (int i = 3; i < argc && !printing; ++i) {
        if (std::strcmp(argv[i], "--answers") == 0)
            answers = true;
        else if (std::strcmp(argv[i], "--full-screen") == 0)
            fullScreen = true;
        else
            amount = std::atof(argv[i]);
    }
    Startup startup(argc, argv);
    const auto form = startup.window([] {}); // the cue is sound, not load on this process
    Form1 &window = *form;
    showWindow(window, fullScreen);
    if (printing)
        return childPrinting(window, argc, argv);
    if (drill)
        return childDrill(window, answers, amount > 0 ? amount : DrillSeconds);
    return childGrowth(window, amount > 0 ? int(amount) : GrowthQuestions);
}
