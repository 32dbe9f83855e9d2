// The load benchmark: start-up and peak memory against a one-label Qt window, CPU and step
// lateness of a paced drill, and memory growth over a long unpaced drill, printed as one table.
//
// Run without arguments it starts its own Xvfb, launches both programs again and again, runs
// itself twice more as a child (--child drill, --child growth) against the same display, and
// prints the table. Every figure comes from the children's own clocks and /proc.
#include "window/application.h"
#include "window/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace Qt::StringLiterals;

namespace {

constexpr int Launches = 15;
constexpr double DrillSeconds = 20;
constexpr int WarmUpQuestions = 2000;
constexpr int GrowthQuestions = 10000;

int64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

const int64_t ChildStart = monotonicNs(); // near enough to the process start

void sleepMs(int ms)
{
    timespec t{ms / 1000, long(ms % 1000) * 1'000'000};
    nanosleep(&t, nullptr);
}

// utime + stime of this process, all threads, in seconds.
double procCpuSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Resident pages of this process, and those of them not backed by a file (or shared memory).
long long residentBytes(bool anonymousOnly = false)
{
    std::ifstream in("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    long long shared = 0;
    in >> size >> resident >> shared;
    return (anonymousOnly ? resident - shared : resident) * sysconf(_SC_PAGESIZE);
}

long long anonymousBytes()
{
    return residentBytes(true);
}

// Bytes handed out by malloc and not yet freed: growth here, unlike in RSS, is not page noise.
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return (long long)(info.uordblks + info.hblkhd);
}

long long peakResidentKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- the children: the real window under the benchmark's display -------------------------

template <typename T> T *control(Form1 &window, const QString &name)
{
    T *w = window.findChild<T *>(name);
    if (!w) {
        std::fprintf(stderr, "no control %s\n", qPrintable(name));
        std::exit(2);
    }
    return w;
}

// Pixels of the board drawn in its text colours (black and red): the drill's figures mean nothing
// if its captions are not on the screen.
long long boardInk(Form1 &window)
{
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    const QRect board = control<QWidget>(window, u"Picture1"_s)->geometry() & shot.rect();
    long long ink = 0;
    for (int y = board.top(); y <= board.bottom(); ++y) {
        for (int x = board.left(); x <= board.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            ink += qGreen(p) < 64 && qBlue(p) < 64 ? 1 : 0;
        }
    }
    return ink;
}

// A paced drill: CPU share over the measured span and the lateness of every wait within it.
int childDrill(Form1 &window, double seconds)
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
    control<QPushButton>(window, u"Command1"_s)->click();

    static double proc0 = 0, cpu0 = 0;
    static int64_t wall0 = 0;
    QTimer::singleShot(1000, &window, [&window] { // past the first question's layout
        std::printf("board_ink %lld\n", boardInk(window));
        late.recording = true;
        late.began = 0;
        proc0 = procCpuSeconds();
        cpu0 = processCpuSeconds();
        wall0 = monotonicNs();
    });
    QTimer::singleShot(1000 + int(seconds * 1000), &window, [&window] {
        const double wall = double(monotonicNs() - wall0) * 1e-9;
        const double proc = procCpuSeconds() - proc0;
        const double cpu = processCpuSeconds() - cpu0;
        late.recording = false;
        std::printf("wall %.6f\nproc_cpu %.6f\nclock_cpu %.6f\nsteps %zu\n", wall, proc, cpu,
                    late.ns.size());
        std::printf("board_ink_end %lld\n", boardInk(window));
        for (int64_t ns : late.ns)
            std::printf("late %lld\n", (long long)ns);
        std::fflush(stdout);
        control<QPushButton>(window, u"Command2"_s)->click(); // 終了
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

// The optional number after the mode: the seconds of the drill or the questions of the growth.
int child(int argc, char *argv[], const std::string &mode)
{
    const double amount = argc >= 4 ? std::atof(argv[3]) : 0;
    QApplication app(argc, argv);
    SetUpApplication(app); // as the program's start-up does
    Form1 window([] {});   // the cue is sound, not load on this process
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (mode == "drill")
        return childDrill(window, amount > 0 ? amount : DrillSeconds);
    return childGrowth(window, amount > 0 ? int(amount) : GrowthQuestions);
}

// --- the driver --------------------------------------------------------------------------

class Environment {
public:
    Environment()
    {
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            const auto eq = entry.find('=');
            m_vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
        }
    }
    void set(const std::string &name, const std::string &value) { m_vars[name] = value; }
    void unset(const std::string &name) { m_vars.erase(name); }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (const auto &[name, value] : m_vars)
            out.push_back(name + "=" + value);
        return out;
    }

private:
    std::map<std::string, std::string> m_vars;
};

// Starts a program with stdout and stderr sent where asked (-1 keeps ours).
pid_t spawn(const std::vector<std::string> &args, const Environment &env, int out, int err)
{
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto entries = env.entries();
    std::vector<char *> envp;
    for (const auto &e : entries)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Our own X server on a free display; it names the display once it is ready.
struct Xvfb {
    pid_t pid = -1;
    std::string display;

    bool start(const Environment &env, int devNull)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"},
                    env, devNull, devNull);
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (number.empty())
            return false;
        display = ":" + number;
        return true;
    }
    ~Xvfb() { stop(pid); }
};

struct Launch {
    double startupMs = -1;
    long long peakKiB = -1;
};

// One launch: process start (taken here, just before the spawn) to the first flushed frame, and
// the peak resident set once the window has settled.
Launch launchOnce(const std::string &program, Environment env, const std::string &log, int devNull)
{
    unlink(log.c_str());
    env.set("LUMINADO_FIRST_PAINT_LOG", log);
    Launch result;
    const int64_t t0 = monotonicNs();
    const pid_t pid = spawn({program}, env, devNull, devNull);
    if (pid < 0)
        return result;
    long long painted = 0;
    for (int waited = 0; waited < 20000 && painted == 0; ++waited) {
        std::ifstream in(log);
        std::string line;
        if (std::getline(in, line) && !in.fail() && !line.empty())
            painted = std::stoll(line);
        else
            sleepMs(1);
    }
    if (painted != 0) {
        result.startupMs = double(painted - t0) * 1e-6;
        sleepMs(300);
        result.peakKiB = peakResidentKiB(pid);
    }
    stop(pid);
    return result;
}

// Runs this program as a child and collects its "name value" lines.
std::multimap<std::string, double> runChild(const std::string &self, const std::string &mode,
                                            const Environment &env, int devNull)
{
    std::multimap<std::string, double> values;
    int fds[2];
    if (pipe(fds) != 0)
        return values;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = spawn({self, "--child", mode}, env, fds[1], devNull);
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

double valueOf(const std::multimap<std::string, double> &m, const std::string &name)
{
    const auto it = m.find(name);
    return it == m.end() ? std::nan("") : it->second;
}

const char *verdict(double figure, double target)
{
    if (std::isnan(figure))
        return "not measured";
    return figure <= target ? "met" : "over";
}

int driver(const std::string &self)
{
    const std::string luminado = LUMINADO_PROGRAM;
    const std::string baseline = LUMINADO_BASELINE;
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);

    char runtimeDir[] = "/tmp/luminado-bench-XXXXXX";
    if (!mkdtemp(runtimeDir)) {
        std::perror("mkdtemp");
        return 1;
    }
    Environment env;
    env.unset("WAYLAND_DISPLAY");
    env.unset("LUMINADO_FIRST_PAINT_LOG");
    env.set("QT_QPA_PLATFORM", "xcb");
    env.set("XDG_RUNTIME_DIR", runtimeDir);

    Xvfb x;
    if (!x.start(env, devNull)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    env.set("DISPLAY", x.display);
    std::fprintf(stderr, "Xvfb %s (pid %d); %d launches of each program...\n", x.display.c_str(),
                 int(x.pid), Launches);

    const std::string log = std::string(runtimeDir) + "/first-paint";
    std::vector<double> startL, startB;
    std::vector<long long> peakL, peakB;
    launchOnce(baseline, env, log, devNull); // warm the caches for both
    launchOnce(luminado, env, log, devNull);
    for (int i = 0; i < Launches; ++i) {
        const Launch b = launchOnce(baseline, env, log, devNull);
        const Launch l = launchOnce(luminado, env, log, devNull);
        if (b.startupMs < 0 || l.startupMs < 0) {
            std::fprintf(stderr, "a launch showed no frame\n");
            return 1;
        }
        startB.push_back(b.startupMs);
        startL.push_back(l.startupMs);
        peakB.push_back(b.peakKiB);
        peakL.push_back(l.peakKiB);
    }

    std::fprintf(stderr, "%.0f s drill at pace 0.2...\n", DrillSeconds);
    const auto drill = runChild(self, "drill", env, devNull);
    std::fprintf(stderr, "%d questions at pace 0...\n", GrowthQuestions);
    const auto growth = runChild(self, "growth", env, devNull);
    stop(x.pid);
    x.pid = -1;
    unlink(log.c_str());
    rmdir(runtimeDir);

    const double medL = median(startL), medB = median(startB);
    const double hwmL = double(median(peakL)), hwmB = double(median(peakB));
    // A drawn board holds some thousands of pixels of text; without them the CPU is not the
    // drill's as the class sees it.
    const double inkAtStart = valueOf(drill, "board_ink");
    const double inkAtEnd = valueOf(drill, "board_ink_end");
    std::fprintf(stderr, "board ink: %.0f pixels as the measured span began, %.0f as it ended\n",
                 inkAtStart, inkAtEnd);
    if (!(inkAtStart >= 2000 && inkAtEnd >= 2000)) {
        std::fprintf(stderr, "the board shows no text: nothing measured on it would mean much\n");
        return 1;
    }
    const double wall = valueOf(drill, "wall");
    const double cpuShare = valueOf(drill, "proc_cpu") / wall * 100;
    const double clockShare = valueOf(drill, "clock_cpu") / wall * 100;
    std::vector<double> lateUs;
    for (auto [it, end] = drill.equal_range("late"); it != end; ++it)
        lateUs.push_back(it->second * 1e-3);
    std::sort(lateUs.begin(), lateUs.end());
    const auto pick = [&lateUs](double q) {
        if (lateUs.empty())
            return std::nan("");
        return lateUs[std::min(lateUs.size() - 1,
                               std::size_t(std::ceil(q * double(lateUs.size())) - 1))];
    };
    const double lateMedian = lateUs.empty() ? std::nan("") : median(lateUs);
    const double lateP99 = pick(0.99);
    const double lateMax = lateUs.empty() ? std::nan("") : lateUs.back();
    const double growthKiB = valueOf(growth, "rss_growth") / 1024.0;

    double load = 0;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }

    std::printf("Luminado under load: Xvfb %s, %ld cores, load average %.2f at the end\n\n",
                x.display.c_str(), sysconf(_SC_NPROCESSORS_ONLN), load);
    std::printf("| measure | luminado | baseline (one QLabel) | figure | target | |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| start-up to first frame, median of %d | %.1f ms | %.1f ms | ratio %.2f | "
                "≤ 1.3 | %s |\n",
                Launches, medL, medB, medL / medB, verdict(medL / medB, 1.3));
    std::printf("| peak RSS (VmHWM), median of %d | %.1f MiB | %.1f MiB | ratio %.2f | ≤ 1.5 | "
                "%s |\n",
                Launches, hwmL / 1024, hwmB / 1024, hwmL / hwmB, verdict(hwmL / hwmB, 1.5));
    std::printf("| CPU, %.0f s drill at pace 0.2 | %.2f s utime+stime | | %.3f %% of a core | "
                "≤ 0.5 %% | %s |\n",
                wall, valueOf(drill, "proc_cpu"), cpuShare, verdict(cpuShare, 0.5));
    std::printf("| step lateness (ended − began − requested), median of %zu steps | | | %.0f µs | "
                "≤ 1000 µs | %s |\n",
                lateUs.size(), lateMedian, verdict(lateMedian, 1000));
    std::printf("| step lateness, p99 | | | %.0f µs | ≤ 3000 µs | %s |\n", lateP99,
                verdict(lateP99, 3000));
    std::printf("| step lateness, maximum | | | %.0f µs | | |\n", lateMax);
    std::printf("| RSS growth over %.0f questions at pace 0, after %d | anonymous %+.0f KiB, "
                "malloc in use %+.0f KiB | | %.0f KiB | ≤ 64 KiB | %s |\n",
                valueOf(growth, "questions"), WarmUpQuestions,
                valueOf(growth, "anon_growth") / 1024, valueOf(growth, "heap_growth") / 1024,
                growthKiB, verdict(growthKiB, 64));
    std::printf("\nStart-up in ms, luminado:");
    for (double v : startL)
        std::printf(" %.1f", v);
    std::printf("\nStart-up in ms, baseline:");
    for (double v : startB)
        std::printf(" %.1f", v);
    std::printf("\nDrill CPU by CLOCK_PROCESS_CPUTIME_ID: %.3f %% of a core. %.0f questions at "
                "pace 0 took %.1f s.\n",
                clockShare, valueOf(growth, "questions"), valueOf(growth, "seconds"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2]);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("/proc/self/exe");
        return 1;
    }
    self[n] = 0;
    return driver(self);
}
