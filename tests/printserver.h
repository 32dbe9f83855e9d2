// A print server of the test's own for the worksheet dialog's tests: cupsd with its own
// configuration, socket, spool and logs in a scratch folder, started and ended by its process
// id, and queues that keep every job's document for the test to read. Every server of one test
// program listens on the same socket, since Qt's print support keeps the first server it was given.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

class PrintServer {
public:
    // Points the client library at the socket; the server is not started yet.
    PrintServer()
    {
        m_dir.setAutoRemove(true);
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    }
    ~PrintServer() { stop(); }
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    QString socket() const { return m_dir.filePath(QStringLiteral("sock")); }
    // The spool folder: the server keeps each job's document (d00001-001, …) as it took it, and
    // its attributes in a control file (c00001, …).
    QString spool() const { return m_dir.filePath(QStringLiteral("spool")); }
    // The document of the last job taken; empty before any.
    QString lastDocument() const
    {
        const QStringList documents =
            QDir(spool()).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
        return documents.isEmpty() ? QString() : QDir(spool()).filePath(documents.last());
    }
    QString why() const { return m_why; }

    // A server with no queues, its state of any earlier start gone; false with why() when it
    // does not start answering.
    bool start()
    {
        stop();
        const QString root = m_dir.path();
        for (const char *sub : {"etc", "spool", "cache", "state", "log"}) {
            QDir(root + QLatin1Char('/') + QLatin1String(sub)).removeRecursively();
            QDir(root).mkpath(QLatin1String(sub));
        }
        // As root the server runs its filters and backends as lp, which must reach its folders.
        const bool root_ = ::geteuid() == 0;
        ::chmod(QFile::encodeName(root).constData(), 0755);
        write(QStringLiteral("etc/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                             "</Policy>\n")
                  .arg(socket()));
        write(QStringLiteral("etc/cups-files.conf"),
              QStringLiteral("FileDevice Yes\nServerRoot %1/etc\nRequestRoot %1/spool\n"
                             "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/spool\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nDataDir /usr/share/cups\n"
                             "ServerBin /usr/lib/cups\nUser %2\nGroup %3\n")
                  .arg(root, root_ ? QStringLiteral("lp") : QString::fromLocal8Bit(qgetenv("USER")),
                       root_ ? QStringLiteral("lp")
                             : QString::fromLocal8Bit(::getgrgid(::getgid())->gr_name)));
        if (root_) {
            for (const char *sub : {"spool", "cache", "state", "log"})
                QProcess::execute(QStringLiteral("chown"),
                                  {QStringLiteral("-R"), QStringLiteral("lp:lp"),
                                   root + QLatin1Char('/') + QLatin1String(sub)});
        }
        // The server dies with the test: a test that ends without its destructors (the window's
        // quit ends the program at once) would otherwise leave it running, holding the output
        // that the test runner waits to see closed. Its own output goes to a file of its own.
        m_server.setProgram(QStringLiteral("/usr/bin/setpriv"));
        m_server.setArguments({QStringLiteral("--pdeathsig"), QStringLiteral("KILL"),
                               QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("-f"),
                               QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                               QStringLiteral("-s"),
                               root + QStringLiteral("/etc/cups-files.conf")});
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(root + QStringLiteral("/cupsd.out"));
        m_server.setStandardInputFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted()) {
            m_why = QStringLiteral("cupsd did not start: ") + m_server.errorString();
            return false;
        }
        // Answering once lpstat reaches it; a server that fails to start ends.
        for (;;) {
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}) &&
                m_said.contains(QStringLiteral("is running")))
                return true;
            if (m_server.waitForFinished(100)) {
                m_why = QStringLiteral("cupsd ended: ") + log();
                return false;
            }
        }
    }

    // A queue that takes jobs and keeps them (its device prints nowhere); the server's default.
    bool addQueue(const QString &name)
    {
        return run(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file:///dev/null")}) &&
               run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
    }
    bool reject(const QString &name) { return run(QStringLiteral("cupsreject"), {name}); }
    bool pause(const QString &name) { return run(QStringLiteral("cupsdisable"), {name}); }

    // The server stops answering, and goes on again.
    void freeze() { signal(SIGSTOP); }
    void thaw() { signal(SIGCONT); }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        thaw();
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    // Every job's attributes as the server keeps them, one control file after another.
    QByteArray jobAttributes() const
    {
        QByteArray all;
        QDir spoolDir(spool());
        for (const QString &name :
             spoolDir.entryList({QStringLiteral("c*")}, QDir::Files, QDir::Name)) {
            QFile f(spoolDir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void signal(int number)
    {
        // A server not running has no process id: kill(0, …) would signal the whole process
        // group, other tests' servers among them.
        if (const qint64 pid = m_server.processId(); pid > 0)
            ::kill(pid_t(pid), number);
    }
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        // The server's tools answer in the user's language: "is running" is read in C's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.remove(QStringLiteral("LANGUAGE"));
        p.setProcessEnvironment(environment);
        p.start(program, arguments);
        const bool ran =
            p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        m_said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (!ran)
            m_why = program + QStringLiteral(": ") + m_said;
        return ran;
    }
    void write(const QString &name, const QString &text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_why;
    QString m_said;
};
