// The screen saver hold against a stand-in screen saver service on a private session bus.
#include "platform/screensaverinhibitor.h"
#include "window/form1.h"
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const auto Service = u"org.freedesktop.ScreenSaver"_s;
const auto Path = u"/org/freedesktop/ScreenSaver"_s;

struct Call {
    QString method;
    QString app;
    QString reason;
    uint cookie = 0;
};

} // namespace

// Hands out a fresh cookie for every Inhibit and notes every call. It lives on a thread of its
// own, so it answers while the window's thread waits on it.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::vector<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }
    // While closed, Inhibit is noted at once but answered only once the gate opens.
    void closeGate()
    {
        m_gate.tryAcquire(m_gate.available());
        m_gated = true;
    }
    void openGate()
    {
        m_gated = false;
        m_gate.release();
    }

public Q_SLOTS:
    uint Inhibit(const QString &app, const QString &reason)
    {
        uint cookie = 0;
        {
            QMutexLocker lock(&m_mutex);
            cookie = m_next++;
            m_calls.push_back({u"Inhibit"_s, app, reason, cookie});
        }
        if (m_gated)
            m_gate.acquire();
        return cookie;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.push_back({u"UnInhibit"_s, {}, {}, cookie});
    }
    // Answered after every call sent to the service before it.
    void Sync() {}

private:
    mutable QMutex m_mutex;
    std::vector<Call> m_calls;
    uint m_next = 7001;
    std::atomic<bool> m_gated = false;
    QSemaphore m_gate;
};

class TestScreenSaver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void aRunHoldsTheScreenAwakeOnce();
    void runEndingBeforeTheServiceAnswers();
    void quittingMidRunLetsGo_data();
    void quittingMidRunLetsGo();
    void quittingBeforeTheServiceAnswered();
    void noServiceNoCallNoMessage();
    void noBusNoMessage();

private:
    std::unique_ptr<Form1> window(const QString &pace);
    void click(Form1 &w, const QString &name);
    // Returns once the service has taken every call sent before.
    void syncWithService();
    std::vector<Call> calls() const { return m_fake->calls(); }

    QThread m_thread;
    FakeScreenSaver *m_fake = nullptr;
    std::unique_ptr<QDBusConnection> m_service;
};

namespace {

std::vector<QString> g_messages;

void noteMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.push_back(message);
}

// Notes every message of any kind while it lives.
struct MessageTrap {
    MessageTrap() : previous(qInstallMessageHandler(noteMessage)) { g_messages.clear(); }
    ~MessageTrap() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

} // namespace

void TestScreenSaver::initTestCase()
{
    m_fake = new FakeScreenSaver;
    m_fake->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_fake, &QObject::deleteLater);
    m_thread.start();
    m_service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), u"service"_s));
    QVERIFY(m_service->isConnected());
    QVERIFY(m_service->registerObject(Path, m_fake, QDBusConnection::ExportAllSlots));
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestScreenSaver::init()
{
    if (!m_service->interface()->isServiceRegistered(Service))
        QVERIFY(m_service->registerService(Service));
    m_fake->openGate();
    m_fake->clear();
}

void TestScreenSaver::cleanupTestCase()
{
    m_fake->openGate();
    m_service->unregisterObject(Path);
    QDBusConnection::disconnectFromBus(u"service"_s);
    m_thread.quit();
    m_thread.wait();
}

std::unique_ptr<Form1> TestScreenSaver::window(const QString &pace)
{
    auto w = ProgramWindow();
    w->findChild<QComboBox *>(u"Combo1"_s)->setEditText(pace);
    w->findChild<QComboBox *>(u"Combo2"_s)->setEditText(u"1"_s);
    return w;
}

void TestScreenSaver::click(Form1 &w, const QString &name)
{
    w.findChild<QPushButton *>(name)->click();
}

void TestScreenSaver::syncWithService()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(Service, Path, Service, u"Sync"_s));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
}

// A run inhibits once, a run started inside it does not again, and the hold is given back
// with its own cookie when the last run ends.
void TestScreenSaver::aRunHoldsTheScreenAwakeOnce()
{
    auto w = window(u"0"_s);
    auto *inhibitor = w->findChild<ScreenSaverInhibitor *>();
    QVERIFY(inhibitor);
    click(*w, u"Command1"_s);
    click(*w, u"Command3"_s); // paused: no run can end until resumed
    QTRY_VERIFY(inhibitor->holding());
    click(*w, u"Command1"_s);
    QCOMPARE(w->drill().runs.depth(), 2u);
    click(*w, u"Command3"_s);
    QTRY_VERIFY(w->drill().runs.idle());
    QTRY_VERIFY(!inhibitor->holding());
    syncWithService();

    const auto log = calls();
    QCOMPARE(log.size(), 2u);
    QCOMPARE(log[0].method, u"Inhibit"_s);
    QCOMPARE(log[0].app, QCoreApplication::applicationName());
    QVERIFY(!log[0].reason.isEmpty());
    QCOMPARE(log[1].method, u"UnInhibit"_s);
    QCOMPARE(log[1].cookie, log[0].cookie);

    // The next run takes a new hold.
    click(*w, u"Command1"_s);
    QTRY_VERIFY(w->drill().runs.idle());
    QTRY_COMPARE(calls().size(), 4u);
    QCOMPARE(calls()[2].method, u"Inhibit"_s);
    QCOMPARE(calls()[3].cookie, calls()[2].cookie);
}

// The cookie comes back after the drill has ended: it is given back at once.
void TestScreenSaver::runEndingBeforeTheServiceAnswers()
{
    m_fake->closeGate();
    auto w = window(u"0"_s);
    auto *inhibitor = w->findChild<ScreenSaverInhibitor *>();
    click(*w, u"Command1"_s);
    QTRY_COMPARE(calls().size(), 1u);
    QTRY_VERIFY(w->drill().runs.idle());
    m_fake->openGate();
    QTRY_COMPARE(calls().size(), 2u);
    QCOMPARE(calls()[1].method, u"UnInhibit"_s);
    QCOMPARE(calls()[1].cookie, calls()[0].cookie);
    QVERIFY(!inhibitor->holding());
}

void TestScreenSaver::quittingMidRunLetsGo_data()
{
    QTest::addColumn<bool>("byQuitButton");
    QTest::newRow("window closed") << false;
    QTest::newRow("終了") << true;
}

// The hold is given back before the window is gone, with no turn of the event loop after.
void TestScreenSaver::quittingMidRunLetsGo()
{
    QFETCH(bool, byQuitButton);
    auto w = window(u"1.0"_s);
    click(*w, u"Command1"_s);
    QTRY_VERIFY(w->findChild<ScreenSaverInhibitor *>()->holding());
    if (byQuitButton)
        click(*w, u"Command2"_s);
    w.reset();

    const auto log = calls();
    QCOMPARE(log.size(), 2u);
    QCOMPARE(log[1].method, u"UnInhibit"_s);
    QCOMPARE(log[1].cookie, log[0].cookie);
}

// Quitting while the service is still answering: the answer is waited for and given back.
void TestScreenSaver::quittingBeforeTheServiceAnswered()
{
    m_fake->closeGate();
    auto w = window(u"1.0"_s);
    click(*w, u"Command1"_s);
    QTRY_COMPARE(calls().size(), 1u);
    m_fake->openGate();
    w.reset();

    const auto log = calls();
    QCOMPARE(log.size(), 2u);
    QCOMPARE(log[1].method, u"UnInhibit"_s);
    QCOMPARE(log[1].cookie, log[0].cookie);
}

// Without the service a drill runs as ever: nothing is said, and when the service turns up
// later it is sent nothing, for there is no hold to give back.
void TestScreenSaver::noServiceNoCallNoMessage()
{
    QVERIFY(m_service->unregisterService(Service));
    MessageTrap trap;
    {
        auto w = window(u"0"_s);
        click(*w, u"Command1"_s);
        click(*w, u"Command3"_s);
        // The bus's refusal comes back before the answer to this.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(u"x.y"_s).isValid());
        QTest::qWait(50);
        QVERIFY(!w->findChild<ScreenSaverInhibitor *>()->holding());

        QVERIFY(m_service->registerService(Service));
        click(*w, u"Command3"_s);
        QTRY_VERIFY(w->drill().runs.idle());
    }
    syncWithService();
    QCOMPARE(calls().size(), 0u);
    QCOMPARE(g_messages, std::vector<QString>{});
}

// A session bus that cannot be reached is the same as a missing service.
void TestScreenSaver::noBusNoMessage()
{
    MessageTrap trap;
    const QDBusConnection dead =
        QDBusConnection::connectToBus(u"unix:path=/nonexistent/luminado-bus"_s, u"dead"_s);
    QVERIFY(!dead.isConnected());
    {
        ScreenSaverInhibitor inhibitor(dead);
        inhibitor.setBusy(true);
        QVERIFY(!inhibitor.holding());
        inhibitor.setBusy(false);
        inhibitor.setBusy(true);
    }
    QDBusConnection::disconnectFromBus(u"dead"_s);
    syncWithService();
    QCOMPARE(calls().size(), 0u);
    QCOMPARE(g_messages, std::vector<QString>{});
}

namespace {

// A session bus of the test's own, with no services to start: the screen saver is only ever
// the stand-in. The daemon is this process's child and ends with it, even on a crash.
class PrivateBus {
public:
    PrivateBus()
    {
        char dir[] = "/tmp/luminado-bus-XXXXXX";
        if (!mkdtemp(dir))
            return;
        m_dir = dir;
        m_config = m_dir + "/bus.conf";
        FILE *f = std::fopen(m_config.c_str(), "w");
        if (!f)
            return;
        std::fprintf(f,
                     "<busconfig><type>session</type><listen>unix:path=%s/socket</listen>"
                     "<auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n",
                     m_dir.c_str());
        std::fclose(f);

        int out[2];
        if (pipe(out) != 0)
            return;
        const std::string config = "--config-file=" + m_config;
        const std::string print = "--print-address=" + std::to_string(out[1]);
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(out[0]);
            execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(),
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(out[1]);
        if (pid < 0) {
            close(out[0]);
            return;
        }
        m_pid = pid;
        std::string address;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(out[0]);
        if (address.empty())
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        m_up = true;
    }
    ~PrivateBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_dir.empty()) {
            unlink(m_config.c_str());
            unlink((m_dir + "/socket").c_str());
            rmdir(m_dir.c_str());
        }
    }
    bool started() const { return m_up; }

private:
    std::string m_dir;
    std::string m_config;
    pid_t m_pid = 0;
    bool m_up = false;
};

} // namespace

int main(int argc, char *argv[])
{
    PrivateBus bus;
    if (!bus.started()) {
        std::fprintf(stderr, "could not start a private dbus-daemon\n");
        return 1;
    }
    int status = 0;
    {
        Startup startup(argc, argv);
        TestScreenSaver test;
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_screensaver.moc"
