// Keeps the screen awake while a drill runs, through the desktop's screen saver service.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

// Asks org.freedesktop.ScreenSaver on the session bus to hold the screen saver off while busy,
// and lets it go when no longer busy or when destroyed; destroyed, it waits a few tens of
// milliseconds at most for the service. Where there is no bus or no such service nothing
// happens, and nothing is said about it.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    // Uses the session bus, asked for when first busy: the program's start-up has connected to it
    // by then, on a thread of its own while the window was built.
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setBusy(bool busy);
    // Whether the service holds the screen saver off for us now.
    bool holding() const { return m_cookie.has_value(); }

private:
    QDBusConnection bus();
    void inhibited(QDBusPendingCallWatcher *call);
    void release();

    std::optional<QDBusConnection> m_bus;
    bool m_busy = false;
    std::optional<uint> m_cookie;                   // the service's token for our hold
    QDBusPendingCallWatcher *m_asking = nullptr;    // an Inhibit not yet answered
    QDBusPendingCallWatcher *m_releasing = nullptr; // the last UnInhibit not yet answered
};
