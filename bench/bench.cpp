// The load benchmark: start-up and peak memory against a one-label Qt window, CPU and step
// lateness of a paced drill, and memory growth over a long unpaced drill, printed as one table.
//
// Run without arguments it starts a session bus and an Xvfb of its own, launches both programs
// again and again in pairs, each timed from its spawn to its first whole frame on the display
// (seen through the DAMAGE extension and read back to check it against the committed picture),
// runs itself twice more as a child (--child drill, --child growth) against the same display,
// and prints the table. The other figures come from the children's own clocks and /proc.
#include "app/startup.h"
#include "platform/steadyclock.h"
#include "window/form1.h"
#include "window/layout.h"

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
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char **environ;

using namespace Qt::StringLiterals;

namespace {

// Launches of each program, interleaved in pairs: at least MinPairs, then more, a batch at a
// time, until the 95 % interval of the median ratio is no wider than MostSpread, up to
// MostPairs. Start-up is not judged when the interval is still wider, or the load average
// above MostLoadPerCore of the cores.
constexpr int MinPairs = 60;
constexpr int PairBatch = 30;
constexpr int MostPairs = 360;
constexpr double MostSpread = 0.10;
constexpr double MostLoadPerCore = 0.25;
constexpr double DrillSeconds = 20;
constexpr int WarmUpQuestions = 2000;
constexpr int GrowthQuestions = 10000;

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
    Startup startup(argc, argv);
    const auto form = startup.window([] {}); // the cue is sound, not load on this process
    Form1 &window = *form;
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

// Reads one line from a pipe that a child writes once it is ready; empty after timeoutMs.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, timeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

// A server started with a pipe on which it names its address once it is ready.
pid_t spawnReporting(std::vector<std::string> args, const std::string &fdArgument,
                     const Environment &env, int devNull, std::string &reported)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    for (auto &a : args)
        if (const auto at = a.find(fdArgument); at != std::string::npos)
            a.replace(at, fdArgument.size(), std::to_string(fds[1]));
    const pid_t pid = spawn(args, env, devNull, devNull);
    close(fds[1]);
    if (pid > 0)
        reported = readLine(fds[0], 15000);
    close(fds[0]);
    return pid;
}

// Our own X server on a display of our own choosing, from :90 up, never one a person may be
// using; it names the display once it accepts clients. -noreset: the server stays as it is
// between launches.
struct Xvfb {
    pid_t pid = -1;
    std::string display;

    bool start(const Environment &env, int devNull)
    {
        for (int number = 90; number < 140; ++number) {
            std::string ready;
            char name[16];
            std::snprintf(name, sizeof name, ":%d", number);
            pid = spawnReporting({"Xvfb", name, "-displayfd", "FD", "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp", "-noreset"},
                                 "FD", env, devNull, ready);
            if (pid > 0 && ready == std::to_string(number)) {
                display = name;
                return true;
            }
            stop(pid); // that display is taken: the next one
            pid = -1;
        }
        return false;
    }
    ~Xvfb() { stop(pid); }
};

// A session bus for both programs, as on a desktop: without one, each launch would start a bus
// of its own.
struct SessionBus {
    pid_t pid = -1;
    std::string address;

    bool start(const Environment &env, int devNull)
    {
        pid = spawnReporting({"dbus-daemon", "--session", "--nofork", "--print-address=FD"}, "FD",
                             env, devNull, address);
        return pid > 0 && !address.empty();
    }
    ~SessionBus() { stop(pid); }
};

// The benchmark's own client of the display: it parks the pointer, sees each launch's window
// appear and reads back its first frame.
class Screen {
public:
    bool open(const std::string &display)
    {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        // Far from where any window opens: a pointer over a button would repaint it.
        xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(screen->width_in_pixels - 1),
                         int16_t(screen->height_in_pixels - 1));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return true;
    }
    ~Screen()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // Waits for the next program's window to be mapped and painted whole; the time the frame
    // reached the server (by this process's clock) and its pixels, or a null image.
    QImage firstFrame(int64_t &at, int timeoutMs)
    {
        std::map<xcb_window_t, xcb_damage_damage_t> watched;
        xcb_window_t mapped = XCB_NONE;
        QImage frame;
        const int64_t deadline = monotonicNs() + int64_t(timeoutMs) * 1'000'000;
        while (frame.isNull() && monotonicNs() < deadline) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_c);
            if (!event) {
                pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
                poll(&p, 1, 100);
                continue;
            }
            const int64_t now = monotonicNs();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation: a window painted before we saw it mapped is not
                // missed.
                const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const xcb_damage_damage_t d = xcb_generate_id(m_c);
                xcb_damage_create(m_c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
                watched[e->window] = d;
                xcb_flush(m_c);
            } else if (type == XCB_MAP_NOTIFY) {
                mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            } else if (type == m_damageEvent) {
                const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                // The first frame is the one that covers the whole window.
                if (e->drawable == mapped && e->area.x == 0 && e->area.y == 0 &&
                    e->area.width == e->geometry.width && e->area.height == e->geometry.height) {
                    at = now;
                    frame = image(mapped, e->geometry.width, e->geometry.height);
                }
            }
            free(event);
        }
        for (const auto &[window, d] : watched)
            xcb_damage_destroy(m_c, d);
        xcb_flush(m_c);
        // What the ended launch's windows leave behind in the queue is not the next one's.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
            free(event);
        return frame;
    }

private:
    QImage image(xcb_window_t window, uint16_t width, uint16_t height)
    {
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
            nullptr);
        QImage out;
        if (reply && xcb_get_image_data_length(reply) == int(width) * height * 4) {
            // 24-bit depth in 32-bit pixels, blue first: Qt's RGB32 on a little-endian machine.
            out = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32)
                      .copy();
        }
        free(reply);
        return out;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
};

// Pixels in the board's text colours (black and red) within its box.
long long inkIn(const QImage &frame, const QRect &box)
{
    long long ink = 0;
    const QRect r = box & frame.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = frame.pixel(x, y);
            ink += qGreen(p) < 64 && qBlue(p) < 64 ? 1 : 0;
        }
    }
    return ink;
}

long long pixelsDiffering(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    long long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff) ? 1 : 0;
    return n;
}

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

double loadAverage()
{
    double load = -1;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The q-quantile of sorted values, by the nearest rank.
template <typename T> T quantile(const std::vector<T> &sorted, double q)
{
    if (sorted.empty())
        return T{};
    const auto rank = std::size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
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
    env.set("QT_QPA_PLATFORM", "xcb");
    env.set("XDG_RUNTIME_DIR", runtimeDir);

    SessionBus bus;
    if (!bus.start(env, devNull)) {
        std::fprintf(stderr, "the session bus did not start\n");
        return 1;
    }
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address);
    Xvfb x;
    if (!x.start(env, devNull)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    env.set("DISPLAY", x.display);
    Screen screen;
    if (!screen.open(x.display)) {
        std::fprintf(stderr, "cannot watch %s for frames (no DAMAGE extension?)\n",
                     x.display.c_str());
        return 1;
    }
    const double loadBefore = loadAverage();
    std::fprintf(stderr, "Xvfb %s (pid %d), load average %.2f; %d to %d pairs of launches...\n",
                 x.display.c_str(), int(x.pid), loadBefore, MinPairs, MostPairs);

    // The window's first frame must be the one the class sees: the committed picture of the
    // start-up window, with the board's captions drawn.
    const QImage reference =
        QImage(QStringLiteral(LUMINADO_REFERENCE)).convertToFormat(QImage::Format_RGB32);
    QRect board;
    for (const ControlRow &row : WindowControls())
        if (row.name == u"Picture1")
            board = row.place;
    const long long referenceInk = inkIn(reference, board);

    std::vector<double> startL, startB, ratios;
    std::vector<long long> peakL, peakB, differing;
    std::string differingFrame;
    long long leastInk = -1;
    launchOnce(screen, baseline, env, devNull); // warm the caches for both
    launchOnce(screen, luminado, env, devNull);
    // The ranks that bound the median of the pairs' ratios with 95 % confidence, by the sign
    // test's normal approximation: the 23rd and 38th of 60.
    const auto interval = [](std::vector<double> sorted) {
        std::sort(sorted.begin(), sorted.end());
        const double half = 1.96 * std::sqrt(double(sorted.size())) / 2;
        const auto k = std::size_t(std::max(0.0, std::floor(double(sorted.size()) / 2 - half)));
        return std::pair(sorted[k], sorted[sorted.size() - 1 - k]);
    };
    for (int i = 0;; ++i) {
        if (i >= MinPairs && (i - MinPairs) % PairBatch == 0) {
            const auto [low, high] = interval(ratios);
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
            return 1;
        }
        const long long ink = inkIn(l.frame, board);
        leastInk = leastInk < 0 ? ink : std::min(leastInk, ink);
        differing.push_back(pixelsDiffering(l.frame, reference));
        if (differing.back() != 0 && differingFrame.empty()) {
            // Kept for a look: the first frame that is not the reference.
            differingFrame = std::string(runtimeDir) + "-differing-frame.png";
            l.frame.save(QString::fromStdString(differingFrame));
        }
        startB.push_back(b.startupMs);
        startL.push_back(l.startupMs);
        ratios.push_back(l.startupMs / b.startupMs);
        peakB.push_back(b.peakKiB);
        peakL.push_back(l.peakKiB);
    }
    const double loadAfterLaunches = loadAverage();
    std::fprintf(stderr,
                 "board ink of the first frames: at least %lld pixels (the reference %lld)\n",
                 leastInk, referenceInk);
    if (leastInk < referenceInk * 9 / 10) {
        std::fprintf(stderr,
                     "a first frame lacks the board's captions: its start-up means little\n");
        return 1;
    }

    std::fprintf(stderr, "%.0f s drill at pace 0.2...\n", DrillSeconds);
    const auto drill = runChild(self, "drill", env, devNull);
    std::fprintf(stderr, "%d questions at pace 0...\n", GrowthQuestions);
    const auto growth = runChild(self, "growth", env, devNull);
    stop(x.pid);
    x.pid = -1;
    rmdir(runtimeDir);

    const double medL = median(startL), medB = median(startB);
    const int pairs = int(ratios.size());
    std::sort(ratios.begin(), ratios.end());
    const double ratio = median(ratios);
    const auto [ratioLow, ratioHigh] = interval(ratios);
    std::sort(differing.begin(), differing.end());
    // Too loaded to judge: the pairs disagree too much, or other work held the cores.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const bool tooLoaded =
        ratioHigh - ratioLow > MostSpread ||
        std::max(loadBefore, loadAfterLaunches) > double(cores) * MostLoadPerCore;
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
        return lateUs.empty() ? std::nan("") : quantile(lateUs, q);
    };
    const double lateMedian = lateUs.empty() ? std::nan("") : median(lateUs);
    const double lateP99 = pick(0.99);
    const double lateMax = lateUs.empty() ? std::nan("") : lateUs.back();
    const double growthKiB = valueOf(growth, "rss_growth") / 1024.0;

    const double load = loadAverage();

    std::printf("Luminado under load: Xvfb %s, %ld cores, load average %.2f before the launches, "
                "%.2f after them, %.2f at the end\n\n",
                x.display.c_str(), cores, loadBefore, loadAfterLaunches, load);
    std::printf("| measure | luminado | baseline (one QLabel) | figure | target | |\n");
    std::printf("|---|---|---|---|---|---|\n");
    if (tooLoaded) {
        std::printf("| start-up to first frame, median of %d pairs | %.1f ms | %.1f ms | not "
                    "judged: ratio %.2f–%.2f (95 %% interval), load %.2f | ≤ 1.2 | machine "
                    "too loaded to judge |\n",
                    pairs, medL, medB, ratioLow, ratioHigh,
                    std::max(loadBefore, loadAfterLaunches));
    } else {
        std::printf("| start-up to first frame, median of %d per-pair ratios | %.1f ms | %.1f ms "
                    "| ratio %.2f (95 %% interval %.2f–%.2f) | ≤ 1.2 | %s |\n",
                    pairs, medL, medB, ratio, ratioLow, ratioHigh, verdict(ratio, 1.2));
    }
    std::printf("| peak RSS (VmHWM), median of %d | %.1f MiB | %.1f MiB | ratio %.2f | ≤ 1.3 | "
                "%s |\n",
                pairs, hwmL / 1024, hwmB / 1024, hwmL / hwmB, verdict(hwmL / hwmB, 1.3));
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
    std::printf("\nFirst frames against the reference picture: %lld to %lld pixels differ; board "
                "ink at least %lld pixels (the reference %lld).",
                differing.front(), differing.back(), leastInk, referenceInk);
    if (!differingFrame.empty())
        std::printf(" The first that differs: %s.", differingFrame.c_str());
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
