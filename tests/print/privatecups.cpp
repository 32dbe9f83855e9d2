// The test's own print server: started from its script, waited for on its socket, and stopped,
// killed and ended by its PID.
#include "privatecups.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Whether a server takes a connection on the socket.
bool answers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for a closing zero, which the zeroed address supplies: with Linux's
    // 108-byte sun_path, 107 bytes pass and 108 are refused rather than cut short.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Success means only that the kernel queued the connection on a listening socket; nothing is
    // sent or read.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrivateCups::PrivateCups()
{
    if (!m_dir.isValid()) {
        m_error = u"no scratch folder: "_s + m_dir.errorString();
        return;
    }
    m_server.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the scratch folder as its one argument; socket(), outputPath() and log()
    // look for fixed names below it, so both sides must agree on them.
    m_server.start(u"bash"_s, {QStringLiteral(LUMINADO_TESTS_DIR "/print/cupsd.sh"), m_dir.path()});
    if (!m_server.waitForStarted()) {
        m_error = u"cupsd.sh did not start: "_s + m_server.errorString();
        return;
    }
    // The server reads its configuration and then listens: a few tenths of a second, longer
    // on a loaded machine.
    const bool up = QTest::qWaitFor(
        [this] { return m_server.state() != QProcess::Running || answers(socket()); }, 30'000);
    // The wait also ends, with true, when the process ends, so that a failed start need not use up
    // the 30 seconds; the state tells the two cases apart.
    if (!up || m_server.state() != QProcess::Running)
        m_error = u"the print server did not start:\n"_s + log();
}

PrivateCups::~PrivateCups()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // A stopped process does not act on SIGTERM until it is continued; without this the wait below
    // would run its full 10 seconds and end in a kill.
    resume();
    m_server.terminate();
    if (!m_server.waitForFinished(10'000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QString PrivateCups::socket() const
{
    return m_dir.filePath(u"cups.sock"_s);
}

bool PrivateCups::addQueue(const QString &name, const QStringList &more)
{
    // The -E must follow -p: there it enables the queue, while ahead of it lpadmin reads it as a
    // request for encryption.
    return client(u"lpadmin"_s,
                  QStringList{u"-p"_s, name, u"-E"_s, u"-v"_s, u"file://"_s + outputPath(name),
                              u"-P"_s, QStringLiteral(LUMINADO_TESTS_DIR "/print/pdffile.ppd")} +
                      more);
}

bool PrivateCups::client(const QString &program, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child alone; the test's own environment stays as it was.
    env.insert(u"CUPS_SERVER"_s, socket());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // A program that never started also fails here, and errorString() then gives the reason.
    if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + u' ' + arguments.join(u' ') + u" failed: "_s +
                  QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

QString PrivateCups::outputPath(const QString &queue) const
{
    return m_dir.filePath(u"out/"_s + queue);
}

QByteArray PrivateCups::output(const QString &queue) const
{
    QFile file(outputPath(queue));
    // Empty for a missing file and for an empty one alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PrivateCups::stop()
{
    signal(SIGSTOP);
}

void PrivateCups::resume()
{
    signal(SIGCONT);
}

void PrivateCups::signal(int number)
{
    // Never 0, which would signal the test's own process group.
    if (const qint64 pid = m_server.processId(); pid > 0)
        ::kill(pid_t(pid), number);
}

void PrivateCups::kill()
{
    // SIGKILL ends even a stopped process, so no resume() is needed.
    m_server.kill();
    m_server.waitForFinished();
}

QString PrivateCups::log() const
{
    QString text;
    // Only the last 4000 bytes of each file are kept, and one that cannot be opened is skipped.
    for (const QString &name : {u"log/cupsd.out"_s, u"log/error_log"_s}) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += u"--- "_s + name + u'\n' + QString::fromLocal8Bit(file.readAll().right(4000));
    }
    return text;
}
