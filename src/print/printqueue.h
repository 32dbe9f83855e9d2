// The print server's queues: its printers found and a sheet's job sent, on a worker thread.
#pragma once

#include "paper.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

struct WorksheetSettings;

// One queue of the print server, as it said when asked.
struct PrinterInfo {
    QString name;        // the queue's name, as a job is sent to it
    QString description; // what the server's administrator called it; may be empty
    bool isDefault = false;
    bool accepting = true; // false once the queue rejects jobs
    bool paused = false;   // stopped: jobs are kept but nothing prints
    QString reason; // why, as the server words it: the queue's state message (cupsdisable -r,
                    // cupsreject -r), else its state reasons; empty for none
};

struct PrinterList {
    enum class Status {
        Answered, // the server answered; printers may be empty, as on a server with none
        NoAnswer, // a server took the connection but did not answer in time
        NoServer, // no server could be reached, or it would not list its queues
    } status = Status::NoServer;
    QList<PrinterInfo> printers;
    QString detail; // for NoServer, why where the program itself knows: the client library missing
};

// A sheet to be printed: the PDF as it is to come out, and what the queue is to do with it.
struct PrintJob {
    QString printer; // a PrinterInfo::name
    QString title;   // the job's name in the queue; printJobTitle() for a sheet
    QByteArray pdf;
    int copies = 1;
    QString media; // the paper's media name, printMedia() for a sheet's; empty for the queue's own
    QList<QPair<QByteArray, QByteArray>> options; // further options: "page-ranges", "sides", …
};

struct PrintOutcome {
    enum class Kind {
        Sent,       // the queue took the whole job
        Refused,    // the queue rejects jobs
        Paused,     // the queue took the job but is stopped: it prints once the queue resumes
        NoAnswer,   // the server stopped answering
        ServerGone, // no server could be reached
        NoPrinter,  // the server has no queue of that name (any more)
        Failed,     // the server answered with another error; detail holds its words
    } kind = Kind::Failed;
    int jobId = 0;   // the server's number for the job, where it made one
    QString printer; // the job's queue
    QString detail;  // the server's own words (its state reasons or its error message); for
                     // ServerGone the server that could not be reached, or the client library
                     // missing
};

// The server asked is the one the client library is configured for (its client configuration,
// or CUPS_SERVER), over a connection of each request's own. The library is loaded by the first
// request; without it every request answers as for a server that cannot be reached. Every request
// runs on a worker thread of its own and waits on the server AnswerWithinMs at most for each
// answer; a watchdog on the caller's thread answers NoAnswer at that time should the worker still
// be waiting. Answers come as signals on the thread that made the queue, exactly one for each
// request, as each is answered. A worker still held by a server that stopped answering is left
// behind: it ends on its own, and what it finds is dropped.
class PrintQueue : public QObject {
    Q_OBJECT
public:
    explicit PrintQueue(QObject *parent = nullptr);
    // Returns at once, even while a server does not answer: no worker is waited for.
    ~PrintQueue() override;

    // Asks for the server's queues; printersFound() follows within about AnswerWithinMs.
    void findPrinters();
    // Sends the job; submitted() follows, at most about AnswerWithinMs after the server last
    // answered.
    void submit(const PrintJob &job);

    static constexpr int AnswerWithinMs = 2000;

    // What the workers share with the queue; each keeps it alive to its own end.
    struct Shared;

Q_SIGNALS:
    void printersFound(const PrinterList &list);
    void submitted(const PrintOutcome &outcome);

private:
    std::shared_ptr<Shared> m_shared;
};

// The job's name in the queue: the kind and the sheet's number, so that several sheets of one
// kind can be told apart there ("比例・比例定数 プリント番号 382144").
QString printJobTitle(const WorksheetSettings &settings);
// The media name a print server knows the paper by ("iso_a4_210x297mm").
QString printMedia(Paper paper);
