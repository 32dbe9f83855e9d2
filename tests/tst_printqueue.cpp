// The print queue against a real print server of the test's own: a sheet's job reaches its
// queue with the copies, paper and name chosen and prints the command line's sheet, and a
// rejecting or paused queue, a missing one, a server that stopped answering, one that is gone
// and one with no queues are each told apart.
#include "print/printqueue.h"
#include "print/privatecups.h"
#include "print/worksheet.h"
#include "run/questionkind.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrinterList::Status)
Q_DECLARE_METATYPE(PrintOutcome::Kind)

namespace {

// How the server stands when the queue asks it.
enum class Server {
    Ready,     // queues Sheets (the default) and Staffroom, both taking jobs
    Rejecting, // Sheets rejects jobs
    Paused,    // Sheets is stopped
    NoQueues,  // the server has none
    Stopped,   // the server takes connections but answers nothing
    Killed,    // the server is gone, its socket left behind
};

// A job as the server keeps it.
struct JobInQueue {
    QString name;
    int copies = 0;
    QString media;
    int state = 0; // IPP_JSTATE_…
    QString printer;
};

// Asks the server about a job over a connection of the test's own.
std::optional<JobInQueue> jobOf(const QString &socket, int id)
{
    http_t *http = httpConnect2(QFile::encodeName(socket).constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 10'000, nullptr);
    if (!http)
        return std::nullopt;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // The job's name is shown to its owner only.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t *answer = cupsDoRequest(http, request, "/");
    std::optional<JobInQueue> job;
    if (answer && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        job.emplace();
        const auto text = [answer](const char *name) {
            ipp_attribute_t *a = ippFindAttribute(answer, name, IPP_TAG_ZERO);
            return QString::fromUtf8(a ? ippGetString(a, 0, nullptr) : "");
        };
        const auto number = [answer](const char *name) {
            ipp_attribute_t *a = ippFindAttribute(answer, name, IPP_TAG_ZERO);
            return a ? ippGetInteger(a, 0) : 0;
        };
        job->name = text("job-name");
        job->copies = number("copies");
        job->media = text("media");
        job->state = number("job-state");
        job->printer = text("job-printer-uri").section(u'/', -1);
    }
    ippDelete(answer);
    httpClose(http);
    return job;
}

// The text of a PDF, as pdftotext reads it keeping its layout: of all its pages, or from page
// first to page last (from 1).
QString textOf(const QByteArray &pdf, int first = 0, int last = 0)
{
    QProcess p;
    QStringList arguments{u"-layout"_s, u"-"_s, u"-"_s};
    if (first > 0)
        arguments << u"-f"_s << QString::number(first) << u"-l"_s << QString::number(last);
    p.start(u"pdftotext"_s, arguments);
    p.write(pdf);
    p.closeWriteChannel();
    if (!p.waitForFinished(60'000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A printer as one line, for comparing whole lists.
QString lineOf(const PrinterInfo &p)
{
    return u"%1|%2|%3|%4|%5|%6"_s.arg(p.name, p.description, p.isDefault ? u"default"_s : u""_s,
                                      p.accepting ? u"accepting"_s : u"rejecting"_s,
                                      p.paused ? u"paused"_s : u"idle"_s, p.reason);
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_home;

    // Starts the test's own server with its two queues, and puts it in the row's state.
    void setUpServer(Server state)
    {
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->started(), qPrintable(m_cups->error()));
        qputenv("CUPS_SERVER", QFile::encodeName(m_cups->socket()));
        if (state == Server::NoQueues)
            return;
        QVERIFY2(m_cups->addQueue(u"Sheets"_s, {u"-D"_s, u"職員室のプリンター"_s}),
                 qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addQueue(u"Staffroom"_s), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->client(u"lpadmin"_s, {u"-d"_s, u"Sheets"_s}), qPrintable(m_cups->error()));
        switch (state) {
        case Server::Rejecting:
            QVERIFY2(m_cups->client(u"cupsreject"_s, {u"-r"_s, u"トナー交換中"_s, u"Sheets"_s}),
                     qPrintable(m_cups->error()));
            break;
        case Server::Paused:
            QVERIFY2(m_cups->client(u"cupsdisable"_s, {u"-r"_s, u"紙づまり"_s, u"Sheets"_s}),
                     qPrintable(m_cups->error()));
            break;
        case Server::Stopped:
            m_cups->stop();
            break;
        case Server::Killed:
            m_cups->kill();
            break;
        default:
            break;
        }
    }

    // A sheet's PDF as the program makes it.
    static QByteArray pdfOf(const WorksheetSettings &settings)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!Worksheet(settings).writePdf(buffer))
            return {};
        return buffer.data();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No default printer but the server's, and no options file of the user's.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void cleanup() { m_cups.reset(); }

    // The sheet goes to its queue with its copies, paper and name, and what the queue prints
    // is the command line's sheet of the same settings, text for text.
    void jobReachesQueue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answersOnly"); // the answer sheet's pages as the page range

        QTest::newRow("A4, one copy")
            << u"constant-direct"_s << u"A4"_s << 20 << 382144 << 1 << u"iso_a4_210x297mm"_s
            << u"比例・比例定数 プリント番号 382144"_s << false;
        QTest::newRow("B5, two copies")
            << u"yvalue-f-direct"_s << u"B5"_s << 1 << 1 << 2 << u"jis_b5_182x257mm"_s
            << u"比例・ｙの値f プリント番号 1"_s << false;
        QTest::newRow("B4, for a class")
            << u"formula-inverse"_s << u"B4"_s << 8 << 17 << 35 << u"jis_b4_257x364mm"_s
            << u"反比例・式 プリント番号 17"_s << false;
        QTest::newRow("A3, many questions")
            << u"yvalue-r-mixed"_s << u"A3"_s << 60 << 999999 << 3 << u"iso_a3_297x420mm"_s
            << u"比例と反比例・ｙの値R プリント番号 999999"_s << false;
        QTest::newRow("A4, the answers for the teacher")
            << u"formula-mixed"_s << u"A4"_s << 30 << 4242 << 1 << u"iso_a4_210x297mm"_s
            << u"比例と反比例・式 プリント番号 4242"_s << true;
    }

    void jobReachesQueue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, paper);
        QFETCH(int, count);
        QFETCH(int, seed);
        QFETCH(int, copies);
        QFETCH(QString, media);
        QFETCH(QString, name);
        QFETCH(bool, answersOnly);
        setUpServer(Server::Ready);
        if (QTest::currentTestFailed())
            return;

        WorksheetSettings settings;
        settings.kind = kindNamed(kind);
        QVERIFY(settings.kind);
        settings.paper = *PaperOfName(paper);
        settings.count = count;
        settings.seed = uint32_t(seed);
        PrintJob job;
        job.printer = u"Sheets"_s;
        job.title = printJobTitle(settings);
        job.pdf = pdfOf(settings);
        QVERIFY(!job.pdf.isEmpty());
        job.copies = copies;
        job.media = printMedia(settings.paper);
        // The pages as the sheet numbers them, from 1; all of them unless the row says.
        int first = 0;
        int last = 0;
        if (answersOnly) {
            const Worksheet sheet(settings);
            first = sheet.firstAnswerPage() + 1;
            last = sheet.pageCount();
            QVERIFY(first > 1 && first <= last);
            job.options.append({"page-ranges", QString(u"%1-%2"_s.arg(first).arg(last)).toUtf8()});
        }

        PrintQueue queue;
        QSignalSpy submitted(&queue, &PrintQueue::submitted);
        queue.submit(job);
        QVERIFY(submitted.wait(30'000));
        const auto outcome = submitted.at(0).at(0).value<PrintOutcome>();
        QCOMPARE(outcome.kind, PrintOutcome::Kind::Sent);
        QCOMPARE(outcome.printer, u"Sheets"_s);
        QVERIFY(outcome.jobId > 0);

        std::optional<JobInQueue> queued;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         queued = jobOf(m_cups->socket(), outcome.jobId);
                         return queued && queued->state >= IPP_JSTATE_STOPPED;
                     },
                     60'000),
                 qPrintable(m_cups->log()));
        QCOMPARE(queued->state, int(IPP_JSTATE_COMPLETED));
        QCOMPARE(queued->printer, u"Sheets"_s);
        QCOMPARE(queued->name, name);
        QCOMPARE(queued->copies, copies);
        QCOMPARE(queued->media, media);

        // The command line's sheet of the same settings.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"sheet.pdf"_s);
        QProcess command;
        command.start(QStringLiteral(LUMINADO_EXE),
                      {u"--worksheet"_s, kind, u"--count"_s, QString::number(count), u"--paper"_s,
                       paper, u"--seed"_s, QString::number(seed), u"-o"_s, file});
        QVERIFY(command.waitForFinished(60'000));
        QCOMPARE(command.exitCode(), 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString expected = textOf(written.readAll(), first, last);
        QVERIFY(expected.contains(u"プリント番号 "_s + QString::number(seed)));
        QCOMPARE(textOf(m_cups->output(u"Sheets"_s)), expected);
    }

    // The server's queues as it says, or why it said nothing.
    void printersFound_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<PrinterList::Status>("status");
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("lpdest"); // the user's own default, where set

        QTest::newRow("ready")
            << Server::Ready << PrinterList::Status::Answered
            << QStringList{u"Sheets|職員室のプリンター|default|accepting|idle|"_s,
                           u"Staffroom|Staffroom||accepting|idle|"_s}
            << u""_s;
        QTest::newRow("the user's own default")
            << Server::Ready << PrinterList::Status::Answered
            << QStringList{u"Sheets|職員室のプリンター||accepting|idle|"_s,
                           u"Staffroom|Staffroom|default|accepting|idle|"_s}
            << u"Staffroom"_s;
        QTest::newRow("rejecting")
            << Server::Rejecting << PrinterList::Status::Answered
            << QStringList{u"Sheets|職員室のプリンター|default|rejecting|idle|トナー交換中"_s,
                           u"Staffroom|Staffroom||accepting|idle|"_s}
            << u""_s;
        QTest::newRow("paused")
            << Server::Paused << PrinterList::Status::Answered
            << QStringList{u"Sheets|職員室のプリンター|default|accepting|paused|紙づまり"_s,
                           u"Staffroom|Staffroom||accepting|idle|"_s}
            << u""_s;
        QTest::newRow("no queues")
            << Server::NoQueues << PrinterList::Status::Answered << QStringList{} << u""_s;
        QTest::newRow("stopped") << Server::Stopped << PrinterList::Status::NoAnswer
                                 << QStringList{} << u""_s;
        QTest::newRow("killed") << Server::Killed << PrinterList::Status::NoServer << QStringList{}
                                << u""_s;
    }

    void printersFound()
    {
        QFETCH(Server, server);
        QFETCH(PrinterList::Status, status);
        QFETCH(QStringList, printers);
        QFETCH(QString, lpdest);
        setUpServer(server);
        if (!lpdest.isEmpty())
            qputenv("LPDEST", lpdest.toUtf8());
        const auto noDefault = qScopeGuard([] { qunsetenv("LPDEST"); });
        if (QTest::currentTestFailed())
            return;

        PrintQueue queue;
        QSignalSpy found(&queue, &PrintQueue::printersFound);
        queue.findPrinters();
        QVERIFY(found.wait(30'000));
        const auto list = found.at(0).at(0).value<PrinterList>();
        QCOMPARE(list.status, status);
        QStringList lines;
        for (const PrinterInfo &p : list.printers)
            lines << lineOf(p);
        lines.sort();
        printers.sort();
        QCOMPARE(lines, printers);
        if (server == Server::Stopped) {
            // One answer for the one request: once the server answers again the worker's own
            // comes soon after the watchdog's, and is dropped.
            m_cups->resume();
            QVERIFY(!found.wait(PrintQueue::AnswerWithinMs));
        }
    }

    // What became of a job, said as the teacher needs it said.
    void submitted_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<PrintOutcome::Kind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("jobState"); // of the job in the queue; 0 for no job

        QTest::newRow("sent") << Server::Ready << u"Staffroom"_s << PrintOutcome::Kind::Sent
                              << u""_s << int(IPP_JSTATE_COMPLETED);
        QTest::newRow("refused") << Server::Rejecting << u"Sheets"_s << PrintOutcome::Kind::Refused
                                 << u"トナー交換中"_s << 0;
        QTest::newRow("paused, kept") << Server::Paused << u"Sheets"_s << PrintOutcome::Kind::Paused
                                      << u"紙づまり"_s << int(IPP_JSTATE_PENDING);
        QTest::newRow("no such queue")
            << Server::Ready << u"Library"_s << PrintOutcome::Kind::NoPrinter << u""_s << 0;
        QTest::newRow("stopped") << Server::Stopped << u"Sheets"_s << PrintOutcome::Kind::NoAnswer
                                 << u""_s << 0;
        // Said with the server that could not be reached.
        QTest::newRow("killed") << Server::Killed << u"Sheets"_s << PrintOutcome::Kind::ServerGone
                                << u"<socket>"_s << 0;
    }

    void submitted()
    {
        QFETCH(Server, server);
        QFETCH(QString, printer);
        QFETCH(PrintOutcome::Kind, kind);
        QFETCH(QString, detail);
        QFETCH(int, jobState);
        setUpServer(server);
        if (QTest::currentTestFailed())
            return;

        WorksheetSettings settings;
        settings.kind = kindNamed(u"constant-inverse");
        settings.count = 4;
        PrintJob job;
        job.printer = printer;
        job.title = printJobTitle(settings);
        job.pdf = pdfOf(settings);

        PrintQueue queue;
        QSignalSpy submitted(&queue, &PrintQueue::submitted);
        queue.submit(job);
        QVERIFY(submitted.wait(30'000));
        const auto outcome = submitted.at(0).at(0).value<PrintOutcome>();
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.printer, printer);
        if (detail == u"<socket>"_s)
            detail = m_cups->socket();
        if (!detail.isEmpty())
            QCOMPARE(outcome.detail, detail);
        if (jobState == 0) {
            QCOMPARE(outcome.jobId, 0);
        } else {
            QVERIFY(outcome.jobId > 0);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto queued = jobOf(m_cups->socket(), outcome.jobId);
                    return queued && queued->state == jobState;
                },
                30'000));
        }
        if (server == Server::Stopped) {
            m_cups->resume();
            QVERIFY(!submitted.wait(PrintQueue::AnswerWithinMs));
        }
    }

    // Where the system gives the process no thread (its user's process limit reached), each
    // request is still answered, by its watchdog, and the program goes on.
    void noThreadToGive()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PRINTQUEUE_CHILD"_s, u"answers"_s);
        // The leak check at exit stops the process's threads from one of its own, which it
        // cannot have here; the sanitised build checks leaks in every other case.
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        // No server there: a worker that did start would answer NoServer and ServerGone.
        env.insert(u"CUPS_SERVER"_s, m_home.filePath(u"no-server.sock"_s));
        child.setProcessEnvironment(env);
        // The limit counts every process of the user, so one is reached at once; root is held
        // to none, so the child runs as nobody.
        QStringList command{u"prlimit"_s, u"--nproc=1:1"_s,
                            QCoreApplication::applicationFilePath()};
        if (geteuid() == 0)
            command = QStringList{u"setpriv"_s, u"--reuid=65534"_s, u"--regid=65534"_s,
                                  u"--clear-groups"_s} +
                      command;
        child.start(command.takeFirst(), command);
        QVERIFY(child.waitForFinished(60'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 u"job %1 printers %2"_s.arg(int(PrintOutcome::Kind::NoAnswer))
                     .arg(int(PrinterList::Status::NoAnswer)));
    }

    // The program quits, cleanly, while its workers wait on a stopped server: nothing waits for
    // them, and they are not in the way of its end.
    void quitsWhileWaiting()
    {
        setUpServer(Server::Ready);
        if (QTest::currentTestFailed())
            return;
        m_cups->stop();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PRINTQUEUE_CHILD"_s, u"quit"_s);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("quitting"));
    }

    // A queue dropped while its worker waits on a stopped server: the worker's answer, once the
    // server answers again, goes nowhere.
    void droppedWhileWaiting()
    {
        setUpServer(Server::Ready);
        if (QTest::currentTestFailed())
            return;
        m_cups->stop();
        WorksheetSettings settings;
        settings.kind = kindNamed(u"formula-direct");
        settings.count = 2;
        PrintJob job;
        job.printer = u"Sheets"_s;
        job.title = printJobTitle(settings);
        job.pdf = pdfOf(settings);
        {
            PrintQueue queue;
            queue.findPrinters();
            queue.submit(job);
        }
        m_cups->resume();
        // The worker went on: its job is done in the queue.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto queued = jobOf(m_cups->socket(), 1);
                return queued && queued->state == IPP_JSTATE_COMPLETED;
            },
            30'000));
        // Events processed for a while after: an answer posted to the queue that is gone would
        // be delivered to freed memory (the sanitised build reports it).
        QTest::qWait(200);
    }
};

// The child of noThreadToGive and quitsWhileWaiting: asks for the printers and sends a job.
// Given "answers" it says what came back ("job 3 printers 1", their statuses' numbers) and
// ends; given "quit" it quits half a second later, with both requests still waiting on the
// stopped server, saying "quitting".
int askAndEnd(int argc, char **argv, const QString &how)
{
    QGuiApplication app(argc, argv);
    PrintQueue queue;
    if (how == u"quit"_s) {
        QTimer::singleShot(500, &app, [&app] {
            std::printf("quitting\n");
            app.quit();
        });
    }
    QStringList answers;
    const auto done = [&](const QString &answer) {
        answers << answer;
        if (answers.size() == 2) {
            answers.sort();
            std::printf("%s\n", qPrintable(answers.join(u' ')));
            app.quit();
        }
    };
    QObject::connect(&queue, &PrintQueue::printersFound, &app, [&](const PrinterList &list) {
        done(u"printers %1"_s.arg(int(list.status)));
    });
    QObject::connect(&queue, &PrintQueue::submitted, &app, [&](const PrintOutcome &outcome) {
        done(u"job %1"_s.arg(int(outcome.kind)));
    });
    queue.findPrinters();
    PrintJob job;
    job.printer = u"Sheets"_s;
    job.pdf = "%PDF-1.4";
    queue.submit(job);
    return app.exec();
}

int main(int argc, char **argv)
{
    if (const QString how = qEnvironmentVariable("PRINTQUEUE_CHILD"); !how.isEmpty())
        return askAndEnd(argc, argv, how);
    QGuiApplication app(argc, argv);
    TestPrintQueue test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printqueue.moc"
