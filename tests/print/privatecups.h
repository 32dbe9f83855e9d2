// A print server of the test's own (tests/print/cupsd.sh), started as its child and ended by its
// PID.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateCups {
public:
    // Starts the server in a scratch folder and waits until it answers; started() says whether
    // it did, and error() why not.
    PrivateCups();
    // Ends the server, stopped or not.
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    bool started() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // What CUPS_SERVER names for a client of this server.
    QString socket() const;

    // Adds an enabled queue that writes each job's PDF into output(name).
    bool addQueue(const QString &name, const QStringList &more = {});
    // Runs a client program (lpadmin, cupsreject, cupsdisable, lpstat …) against the server;
    // false, with the reason in error(), when it fails.
    bool client(const QString &program, const QStringList &arguments);
    // What the queue wrote for its last job.
    QByteArray output(const QString &queue) const;
    QString outputPath(const QString &queue) const;

    void stop();   // SIGSTOP: it keeps its socket but answers nothing
    void resume(); // SIGCONT
    void kill();   // SIGKILL, waited for: its socket is left behind unanswered
    // The server's log, for a failure's message.
    QString log() const;

private:
    void signal(int number);

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_error;
};
