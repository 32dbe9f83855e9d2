// The screen saver hold: one Inhibit per spell of drilling, its cookie given back after.
#include "screensaverinhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const auto Service = u"org.freedesktop.ScreenSaver"_s;
const auto Path = u"/org/freedesktop/ScreenSaver"_s;
const auto Interface = u"org.freedesktop.ScreenSaver"_s;
// A service that does not answer must not hold up the window for long.
constexpr int TimeoutMs = 2000;
// How long the window's end waits for the service, all told: 終了 must not wait on a service that
// never answers. A hold it cannot give back in time ends with the program's connection to the
// bus, as the service lets go of the holds of a client that has left.
constexpr auto EndWait = std::chrono::milliseconds(40);

// Waits for a call's answer until the deadline; whether it came.
bool answered(const QDBusPendingCall &call, const QDeadlineTimer &deadline)
{
    // The answer is taken on the bus's own thread, so it arrives without this one's event loop.
    while (!call.isFinished()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(500);
    }
    return true;
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent) : QObject(parent) {}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    m_busy = false;
    // The program may be ending: the hold is given back, and the service's answer waited for a
    // moment, while the process and its bus connection still live.
    const QDeadlineTimer deadline(EndWait);
    if (QDBusPendingCallWatcher *asking = m_asking; asking && answered(*asking, deadline))
        inhibited(asking); // takes the cookie
    if (m_cookie) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(Service, Path, Interface, u"UnInhibit"_s);
        message << *std::exchange(m_cookie, std::nullopt);
        bus().call(message, QDBus::Block, int(std::max<qint64>(1, deadline.remainingTime())));
    } else if (m_releasing) {
        answered(*m_releasing, deadline);
    }
    delete m_releasing;
    m_releasing = nullptr;
}

QDBusConnection ScreenSaverInhibitor::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

void ScreenSaverInhibitor::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!busy) {
        release();
        return;
    }
    // Still held, or still being asked for: a hold is never taken twice.
    if (m_cookie || m_asking)
        return;
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, u"Inhibit"_s);
    message << QCoreApplication::applicationName() << u"ドリルの出題中"_s;
    m_asking = new QDBusPendingCallWatcher(connection.asyncCall(message, TimeoutMs), this);
    connect(m_asking, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::inhibited);
}

void ScreenSaverInhibitor::inhibited(QDBusPendingCallWatcher *call)
{
    if (!call || call != m_asking)
        return;
    m_asking = nullptr;
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    // No such service, or it failed: there is nothing to give back.
    if (reply.isError())
        return;
    m_cookie = reply.value();
    // The drill ended while the service was answering.
    if (!m_busy)
        release();
}

void ScreenSaverInhibitor::release()
{
    if (!m_cookie)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, u"UnInhibit"_s);
    message << *m_cookie;
    m_cookie.reset();
    delete m_releasing;
    m_releasing = new QDBusPendingCallWatcher(bus().asyncCall(message, TimeoutMs), this);
}
