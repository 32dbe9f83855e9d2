// The print queue: each request's worker and watchdog, and what the server's answers mean.
#include "printqueue.h"

#include "worksheet.h"

#include <cups/cups.h>

#include <QHash>
#include <QMetaObject>
#include <QStringBuilder>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

// When one request last heard from the server (or began), shared by its worker and its
// watchdog.
struct Progress {
    std::atomic<Clock::rep> heard{Clock::now().time_since_epoch().count()};

    void touch() { heard = Clock::now().time_since_epoch().count(); }
    int silentMs() const
    {
        const Clock::duration since = Clock::now().time_since_epoch() - Clock::duration(heard);
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
};

// A request the caller still waits on.
struct Pending {
    std::shared_ptr<Progress> progress;
    bool submit = false;
    QString printer;
};

} // namespace

struct PrintQueue::Shared {
    std::mutex mutex;
    PrintQueue *queue = nullptr; // under the mutex; none once the queue is gone
    // Only on the queue's thread:
    QHash<int, Pending> pending;
    int lastId = 0;
};

namespace {

// A connection of the worker's own to the configured server, whose every wait for the server
// ends after PrintQueue::AnswerWithinMs without an answer.
struct Connection {
    explicit Connection(Progress &heard) : progress(heard)
    {
        const char *name = cupsServer();
        http = httpConnect2(name, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            PrintQueue::AnswerWithinMs, nullptr);
        if (!http) {
            server = QString::fromUtf8(name);
            return;
        }
        progress.touch();
        httpSetTimeout(http, PrintQueue::AnswerWithinMs / 1000.0, &Connection::giveUp, this);
    }
    ~Connection()
    {
        if (http)
            httpClose(http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    static int giveUp(http_t *, void *self)
    {
        static_cast<Connection *>(self)->timedOut = true;
        return 0; // no more waiting
    }

    Progress &progress;
    http_t *http = nullptr;
    bool timedOut = false;
    QString server; // the server that could not be reached
};

QString lastErrorText()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// What the server's state reasons say, without "none".
QString reasonsOf(ipp_attribute_t *reasons)
{
    QStringList words;
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const QString word = QString::fromUtf8(ippGetString(reasons, i, nullptr));
        if (word != u"none"_s)
            words << word;
    }
    return words.join(u", "_s);
}

// The queue's own words for its state where it has them, else its state reasons.
QString reasonOf(const QString &message, const QString &reasons)
{
    const QString said = message.trimmed();
    return said.isEmpty() ? reasons : said;
}

// The queues' own words for their states, by queue: what cupsreject -r or cupsdisable -r said.
// The queue list leaves them out.
QHash<QString, QString> stateMessages(Connection &connection)
{
    QHash<QString, QString> messages;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char *const wanted[] = {"printer-name", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t *answer = cupsDoRequest(connection.http, request, "/");
    // Each queue is a group of its own, its attributes in any order.
    QString name;
    QString message;
    const auto keep = [&] {
        if (!name.isEmpty() && !message.isEmpty())
            messages.insert(name, message);
        name.clear();
        message.clear();
    };
    for (ipp_attribute_t *a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        const char *attribute = ippGetName(a);
        if (!attribute || ippGetGroupTag(a) != IPP_TAG_PRINTER)
            keep();
        else if (!strcmp(attribute, "printer-name"))
            name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (!strcmp(attribute, "printer-state-message"))
            message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    keep();
    ippDelete(answer);
    return messages;
}

PrinterList listPrinters(Progress &progress)
{
    PrinterList list;
    Connection connection(progress);
    if (!connection.http) {
        list.status = PrinterList::Status::NoServer;
        return list;
    }
    // The user's default (LPDEST, PRINTER, lpoptions) comes with the list, over the same
    // connection.
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http, &dests);
    const ipp_status_t status = cupsLastError();
    if (connection.timedOut) {
        list.status = PrinterList::Status::NoAnswer;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) {
        // A server with no queues answers that it found none.
        progress.touch();
        list.status = PrinterList::Status::Answered;
    } else {
        list.status = PrinterList::Status::NoServer;
    }
    const QHash<QString, QString> messages =
        list.status == PrinterList::Status::Answered && count > 0 ? stateMessages(connection)
                                                                  : QHash<QString, QString>();
    if (connection.timedOut)
        list.status = PrinterList::Status::NoAnswer;
    for (int i = 0; list.status == PrinterList::Status::Answered && i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance)
            continue; // the user's own sets of options for a queue, not queues
        const auto option = [&dest](const char *name) {
            const char *value = cupsGetOption(name, dest.num_options, dest.options);
            return QString::fromUtf8(value ? value : "");
        };
        PrinterInfo printer;
        printer.name = QString::fromUtf8(dest.name);
        printer.description = option("printer-info");
        printer.isDefault = dest.is_default != 0;
        printer.accepting = option("printer-is-accepting-jobs") != u"false"_s;
        printer.paused = option("printer-state").toInt() == IPP_PSTATE_STOPPED;
        QStringList reasons = option("printer-state-reasons").split(u',', Qt::SkipEmptyParts);
        reasons.removeAll(u"none"_s);
        printer.reason = reasonOf(messages.value(printer.name), reasons.join(u", "_s));
        list.printers << printer;
    }
    cupsFreeDests(count, dests);
    return list;
}

// What an error of the server's means for a job.
PrintOutcome::Kind kindOfError(ipp_status_t status, bool timedOut)
{
    if (timedOut)
        return PrintOutcome::Kind::NoAnswer;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return PrintOutcome::Kind::Refused;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return PrintOutcome::Kind::NoPrinter;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return PrintOutcome::Kind::ServerGone;
    default:
        return PrintOutcome::Kind::Failed;
    }
}

// The queue's state before a job goes to it: whether it takes jobs, whether it is stopped, and
// why. The server's error when it would not say.
struct QueueState {
    bool known = false;
    bool accepting = true;
    bool stopped = false;
    QString reason;
};

QueueState queueState(Connection &connection, const QByteArray &name)
{
    QueueState state;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-is-accepting-jobs", "printer-state",
                                         "printer-state-message", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t *answer = cupsDoRequest(connection.http, request, "/");
    if (answer && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        connection.progress.touch();
        state.known = true;
        if (ipp_attribute_t *a =
                ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t *a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        ipp_attribute_t *message = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT);
        state.reason =
            reasonOf(QString::fromUtf8(message ? ippGetString(message, 0, nullptr) : ""),
                     reasonsOf(ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD)));
    }
    ippDelete(answer);
    return state;
}

PrintOutcome sendJob(const PrintJob &job, Progress &progress)
{
    PrintOutcome outcome;
    outcome.printer = job.printer;
    const auto failed = [&outcome](PrintOutcome::Kind kind, QString detail) {
        outcome.kind = kind;
        outcome.detail = std::move(detail);
        return outcome;
    };
    Connection connection(progress);
    if (!connection.http)
        return failed(PrintOutcome::Kind::ServerGone, connection.server);
    const QByteArray name = job.printer.toUtf8();

    const QueueState state = queueState(connection, name);
    if (!state.known)
        return failed(kindOfError(cupsLastError(), connection.timedOut), lastErrorText());
    if (!state.accepting)
        return failed(PrintOutcome::Kind::Refused, state.reason);

    cups_option_t *options = nullptr;
    int optionCount = 0;
    optionCount = cupsAddIntegerOption("copies", job.copies, optionCount, &options);
    if (!job.media.isEmpty())
        optionCount = cupsAddOption("media", job.media.toUtf8().constData(), optionCount, &options);
    for (const auto &[option, value] : job.options)
        optionCount = cupsAddOption(option.constData(), value.constData(), optionCount, &options);
    const QByteArray title = job.title.toUtf8();
    outcome.jobId =
        cupsCreateJob(connection.http, name.constData(), title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (outcome.jobId == 0)
        return failed(kindOfError(cupsLastError(), connection.timedOut), lastErrorText());
    progress.touch();

    // One document, the whole PDF; a job left unfinished by a failure on the way is cancelled,
    // where the server still listens, so that it does not wait in the queue for ever.
    const auto abandon = [&](ipp_status_t status) {
        const PrintOutcome::Kind kind = kindOfError(status, connection.timedOut);
        const QString detail = lastErrorText();
        if (!connection.timedOut)
            cupsCancelJob2(connection.http, name.constData(), outcome.jobId, 0);
        return failed(kind, detail);
    };
    if (cupsStartDocument(connection.http, name.constData(), outcome.jobId, title.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return abandon(cupsLastError());
    constexpr qsizetype Chunk = 64 * 1024;
    for (qsizetype at = 0; at < job.pdf.size(); at += Chunk) {
        const qsizetype size = std::min(Chunk, job.pdf.size() - at);
        if (cupsWriteRequestData(connection.http, job.pdf.constData() + at, size_t(size)) !=
            HTTP_STATUS_CONTINUE)
            return abandon(cupsLastError());
        progress.touch();
    }
    const ipp_status_t finished = cupsFinishDocument(connection.http, name.constData());
    if (finished > IPP_STATUS_OK_EVENTS_COMPLETE)
        return abandon(finished);
    progress.touch();
    outcome.kind = state.stopped ? PrintOutcome::Kind::Paused : PrintOutcome::Kind::Sent;
    outcome.detail = state.reason;
    return outcome;
}

// Hands a worker's answer to the queue's thread, where it is given only while the queue lives
// and its request is still waited on.
template <typename Answer>
void deliver(const std::shared_ptr<PrintQueue::Shared> &shared, int id, Answer answer)
{
    std::lock_guard lock(shared->mutex);
    if (!shared->queue)
        return;
    QMetaObject::invokeMethod(
        shared->queue,
        [shared, id, answer = std::move(answer)] {
            if (!shared->pending.remove(id))
                return; // the watchdog answered first
            if constexpr (std::is_same_v<Answer, PrinterList>)
                Q_EMIT shared->queue->printersFound(answer);
            else
                Q_EMIT shared->queue->submitted(answer);
        },
        Qt::QueuedConnection);
}

// Answers NoAnswer once the request's server has been silent for AnswerWithinMs; until then it
// looks again when that would be.
void watch(const std::shared_ptr<PrintQueue::Shared> &shared, int id)
{
    const auto it = shared->pending.constFind(id);
    if (it == shared->pending.cend())
        return;
    const int silent = it->progress->silentMs();
    if (silent < PrintQueue::AnswerWithinMs) {
        QTimer::singleShot(PrintQueue::AnswerWithinMs - silent, shared->queue,
                           [shared, id] { watch(shared, id); });
        return;
    }
    const Pending pending = *it;
    shared->pending.erase(it);
    if (pending.submit) {
        PrintOutcome outcome;
        outcome.kind = PrintOutcome::Kind::NoAnswer;
        outcome.printer = pending.printer;
        Q_EMIT shared->queue->submitted(outcome);
    } else {
        PrinterList list;
        list.status = PrinterList::Status::NoAnswer;
        Q_EMIT shared->queue->printersFound(list);
    }
}

// Registers a request and starts its watchdog; the worker is the caller's to start.
std::pair<int, std::shared_ptr<Progress>> begin(const std::shared_ptr<PrintQueue::Shared> &shared,
                                                bool submit, const QString &printer)
{
    const int id = ++shared->lastId;
    auto progress = std::make_shared<Progress>();
    shared->pending.insert(id, Pending{progress, submit, printer});
    QTimer::singleShot(PrintQueue::AnswerWithinMs, shared->queue,
                       [shared, id] { watch(shared, id); });
    return {id, progress};
}

// Starts a worker that nobody waits for. Where the system has no thread to give, the request
// is left to its watchdog, which answers NoAnswer.
template <typename Work> void startWorker(Work work)
{
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error &) {
    }
}

} // namespace

PrintQueue::PrintQueue(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->queue = this;
}

PrintQueue::~PrintQueue()
{
    // A worker that holds the mutex is posting; once it lets go, nothing more is posted, and
    // what it posted goes with this object.
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue = nullptr;
}

void PrintQueue::findPrinters()
{
    auto [id, progress] = begin(m_shared, false, {});
    startWorker(
        [shared = m_shared, id, progress] { deliver(shared, id, listPrinters(*progress)); });
}

void PrintQueue::submit(const PrintJob &job)
{
    auto [id, progress] = begin(m_shared, true, job.printer);
    startWorker(
        [shared = m_shared, id, progress, job] { deliver(shared, id, sendJob(job, *progress)); });
}

QString printJobTitle(const WorksheetSettings &settings)
{
    return settings.kind->japanese.toString() % u" プリント番号 "_s %
           QString::number(settings.seed);
}

QString printMedia(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return u"iso_a4_210x297mm"_s;
    case Paper::B5:
        return u"jis_b5_182x257mm"_s;
    case Paper::B4:
        return u"jis_b4_257x364mm"_s;
    case Paper::A3:
        return u"iso_a3_297x420mm"_s;
    }
    return {};
}
