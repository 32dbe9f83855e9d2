// What the print queue costs, against the print server CUPS_SERVER names: the time from submit
// to its answer and to the job in the queue (as lpstat lists it), and the time to quit with a
// worker still held by a server that does not answer. Run by bench/printqueue.sh.
//   luminado_bench_printqueue submit QUEUE RUNS   one line per run: "answered_ms listed_ms"
//   luminado_bench_printqueue silent QUEUE        "found_ms submitted_ms": each answer's time
//   luminado_bench_printqueue quit QUEUE          "quitting EPOCH_MS", then returns from main
#include "print/printqueue.h"
#include "print/worksheet.h"
#include "run/questionkind.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Whether lpstat lists the job, among all the queue's jobs, done or not.
bool listed(const QString &queue, int id)
{
    QProcess lpstat;
    lpstat.start(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s, queue});
    lpstat.waitForFinished();
    const QByteArray line = (queue + u'-' + QString::number(id) + u' ').toUtf8();
    return lpstat.readAllStandardOutput().contains(line);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    WorksheetSettings settings;
    settings.kind = kindNamed(u"constant-direct");
    PrintJob job;
    job.printer = args.at(2);
    job.title = printJobTitle(settings);
    job.media = printMedia(settings.paper);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Worksheet(settings).writePdf(buffer);
    job.pdf = buffer.data();

    PrintQueue queue;
    if (mode == u"quit"_s) {
        queue.submit(job);
        queue.findPrinters();
        // Quits once both workers wait on the server.
        QTimer::singleShot(200, &app, [&app] {
            std::printf("quitting %lld\n", QDateTime::currentMSecsSinceEpoch());
            std::fflush(stdout);
            app.quit();
        });
        return app.exec();
    }

    if (mode == u"silent"_s) {
        QElapsedTimer clock;
        clock.start();
        double found = 0;
        double submitted = 0;
        const auto done = [&] {
            if (found > 0 && submitted > 0) {
                std::printf("%.1f %.1f\n", found, submitted);
                app.quit();
            }
        };
        QObject::connect(&queue, &PrintQueue::printersFound, &app, [&](const PrinterList &) {
            found = double(clock.nsecsElapsed()) / 1e6;
            done();
        });
        QObject::connect(&queue, &PrintQueue::submitted, &app, [&](const PrintOutcome &) {
            submitted = double(clock.nsecsElapsed()) / 1e6;
            done();
        });
        queue.findPrinters();
        queue.submit(job);
        return app.exec();
    }

    int runs = args.value(3, u"10"_s).toInt();
    QElapsedTimer clock;
    qint64 answered = 0;
    const auto next = [&] {
        clock.start();
        queue.submit(job);
    };
    QObject::connect(&queue, &PrintQueue::submitted, &app, [&](const PrintOutcome &outcome) {
        answered = clock.nsecsElapsed();
        if (outcome.kind != PrintOutcome::Kind::Sent) {
            std::fprintf(stderr, "not sent: %s\n", qPrintable(outcome.detail));
            app.exit(1);
            return;
        }
        while (!listed(job.printer, outcome.jobId)) {
        }
        std::printf("%.2f %.2f\n", double(answered) / 1e6, double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        if (--runs > 0)
            next();
        else
            app.quit();
    });
    next();
    return app.exec();
}
