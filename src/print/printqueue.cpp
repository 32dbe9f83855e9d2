// The print queue: each request's worker and watchdog, and what the server's answers mean.
#include "printqueue.h"

#include "worksheet.h"

#include <cups/cups.h>
#include <dlfcn.h>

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
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

// The client library's name as the dynamic loader knows it, and what the queue says without it.
constexpr const char *CupsLibraryName = "libcups.so.2";
const QString NoLibrary = u"印刷のためのライブラリ（libcups2）が見つかりません"_s;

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

// The print server's client library, loaded by the first request's worker rather than linked:
// it and the libraries it brings (TLS, service discovery, Kerberos) would otherwise be loaded
// and relocated at every start of the window, which asks the server only once its worksheet
// dialog opens. It is found by its versioned name alone, where the dynamic loader looks for
// the system's libraries, and stays loaded to the end of the process, as a linked library
// would: a worker held up by a server that stopped answering may still be inside it.
struct CupsLibrary {
    decltype(&::cupsAddIntegerOption) cupsAddIntegerOption = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippFirstAttribute) ippFirstAttribute = nullptr;
    decltype(&::ippGetBoolean) ippGetBoolean = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetGroupTag) ippGetGroupTag = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetName) ippGetName = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippNextAttribute) ippNextAttribute = nullptr;
    decltype(&::ippPort) ippPort = nullptr;

    // None when the library or one of its functions is missing.
    static std::optional<CupsLibrary> load()
    {
        void *library = dlopen(CupsLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        const auto find = [library]<typename F>(F &function, const char *name) {
            function = reinterpret_cast<F>(dlsym(library, name));
            return function != nullptr;
        };
        CupsLibrary api;
        if (find(api.cupsAddIntegerOption, "cupsAddIntegerOption") &&
            find(api.cupsAddOption, "cupsAddOption") &&
            find(api.cupsCancelJob2, "cupsCancelJob2") &&
            find(api.cupsCreateJob, "cupsCreateJob") && find(api.cupsDoRequest, "cupsDoRequest") &&
            find(api.cupsEncryption, "cupsEncryption") &&
            find(api.cupsFinishDocument, "cupsFinishDocument") &&
            find(api.cupsFreeDests, "cupsFreeDests") &&
            find(api.cupsFreeOptions, "cupsFreeOptions") &&
            find(api.cupsGetDests2, "cupsGetDests2") && find(api.cupsGetOption, "cupsGetOption") &&
            find(api.cupsLastError, "cupsLastError") &&
            find(api.cupsLastErrorString, "cupsLastErrorString") &&
            find(api.cupsServer, "cupsServer") &&
            find(api.cupsStartDocument, "cupsStartDocument") &&
            find(api.cupsWriteRequestData, "cupsWriteRequestData") &&
            find(api.httpAssembleURIf, "httpAssembleURIf") && find(api.httpClose, "httpClose") &&
            find(api.httpConnect2, "httpConnect2") && find(api.httpSetTimeout, "httpSetTimeout") &&
            find(api.ippAddString, "ippAddString") && find(api.ippAddStrings, "ippAddStrings") &&
            find(api.ippDelete, "ippDelete") && find(api.ippFindAttribute, "ippFindAttribute") &&
            find(api.ippFirstAttribute, "ippFirstAttribute") &&
            find(api.ippGetBoolean, "ippGetBoolean") && find(api.ippGetCount, "ippGetCount") &&
            find(api.ippGetGroupTag, "ippGetGroupTag") &&
            find(api.ippGetInteger, "ippGetInteger") && find(api.ippGetName, "ippGetName") &&
            find(api.ippGetString, "ippGetString") && find(api.ippNewRequest, "ippNewRequest") &&
            find(api.ippNextAttribute, "ippNextAttribute") && find(api.ippPort, "ippPort"))
            return api;
        return std::nullopt;
    }
};

// The library, loaded once by whichever worker asks first; none when it cannot be.
const CupsLibrary *cupsLibrary()
{
    static const std::optional<CupsLibrary> library = CupsLibrary::load();
    return library ? &*library : nullptr;
}

// A connection of the worker's own to the configured server, whose every wait for the server
// ends after PrintQueue::AnswerWithinMs without an answer.
struct Connection {
    Connection(const CupsLibrary &library, Progress &heard) : cups(library), progress(heard)
    {
        const char *name = cups.cupsServer();
        http = cups.httpConnect2(name, cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                                 PrintQueue::AnswerWithinMs, nullptr);
        if (!http) {
            server = QString::fromUtf8(name);
            return;
        }
        progress.touch();
        cups.httpSetTimeout(http, PrintQueue::AnswerWithinMs / 1000.0, &Connection::giveUp, this);
    }
    ~Connection()
    {
        if (http)
            cups.httpClose(http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    static int giveUp(http_t *, void *self)
    {
        static_cast<Connection *>(self)->timedOut = true;
        return 0; // no more waiting
    }

    const CupsLibrary &cups;
    Progress &progress;
    http_t *http = nullptr;
    bool timedOut = false;
    QString server; // the server that could not be reached
};

QString lastErrorText(const CupsLibrary &cups)
{
    return QString::fromUtf8(cups.cupsLastErrorString());
}

// What the server's state reasons say, without "none".
QString reasonsOf(const CupsLibrary &cups, ipp_attribute_t *reasons)
{
    QStringList words;
    for (int i = 0; reasons && i < cups.ippGetCount(reasons); ++i) {
        const QString word = QString::fromUtf8(cups.ippGetString(reasons, i, nullptr));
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
    const CupsLibrary &cups = connection.cups;
    QHash<QString, QString> messages;
    ipp_t *request = cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char *const wanted[] = {"printer-name", "printer-state-message"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       int(std::size(wanted)), nullptr, wanted);
    ipp_t *answer = cups.cupsDoRequest(connection.http, request, "/");
    // Each queue is a group of its own, its attributes in any order.
    QString name;
    QString message;
    const auto keep = [&] {
        if (!name.isEmpty() && !message.isEmpty())
            messages.insert(name, message);
        name.clear();
        message.clear();
    };
    for (ipp_attribute_t *a = cups.ippFirstAttribute(answer); a;
         a = cups.ippNextAttribute(answer)) {
        const char *attribute = cups.ippGetName(a);
        if (!attribute || cups.ippGetGroupTag(a) != IPP_TAG_PRINTER)
            keep();
        else if (!strcmp(attribute, "printer-name"))
            name = QString::fromUtf8(cups.ippGetString(a, 0, nullptr));
        else if (!strcmp(attribute, "printer-state-message"))
            message = QString::fromUtf8(cups.ippGetString(a, 0, nullptr));
    }
    keep();
    cups.ippDelete(answer);
    return messages;
}

PrinterList listPrinters(Progress &progress)
{
    PrinterList list;
    const CupsLibrary *library = cupsLibrary();
    if (!library) {
        list.status = PrinterList::Status::NoServer;
        list.detail = NoLibrary;
        return list;
    }
    const CupsLibrary &cups = *library;
    Connection connection(cups, progress);
    if (!connection.http) {
        list.status = PrinterList::Status::NoServer;
        return list;
    }
    // The user's default (LPDEST, PRINTER, lpoptions) comes with the list, over the same
    // connection.
    cups_dest_t *dests = nullptr;
    const int count = cups.cupsGetDests2(connection.http, &dests);
    const ipp_status_t status = cups.cupsLastError();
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
        const auto option = [&cups, &dest](const char *name) {
            const char *value = cups.cupsGetOption(name, dest.num_options, dest.options);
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
    cups.cupsFreeDests(count, dests);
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
    const CupsLibrary &cups = connection.cups;
    QueueState state;
    char uri[HTTP_MAX_URI];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups.ippPort(), "/printers/%s", name.constData());
    ipp_t *request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-is-accepting-jobs", "printer-state",
                                         "printer-state-message", "printer-state-reasons"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       int(std::size(wanted)), nullptr, wanted);
    ipp_t *answer = cups.cupsDoRequest(connection.http, request, "/");
    if (answer && cups.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        connection.progress.touch();
        state.known = true;
        if (ipp_attribute_t *a =
                cups.ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = cups.ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t *a = cups.ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
            state.stopped = cups.ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        ipp_attribute_t *message =
            cups.ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT);
        state.reason =
            reasonOf(QString::fromUtf8(message ? cups.ippGetString(message, 0, nullptr) : ""),
                     reasonsOf(cups, cups.ippFindAttribute(answer, "printer-state-reasons",
                                                           IPP_TAG_KEYWORD)));
    }
    cups.ippDelete(answer);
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
    const CupsLibrary *library = cupsLibrary();
    if (!library)
        return failed(PrintOutcome::Kind::ServerGone, NoLibrary);
    const CupsLibrary &cups = *library;
    Connection connection(cups, progress);
    if (!connection.http)
        return failed(PrintOutcome::Kind::ServerGone, connection.server);
    const QByteArray name = job.printer.toUtf8();

    const QueueState state = queueState(connection, name);
    if (!state.known)
        return failed(kindOfError(cups.cupsLastError(), connection.timedOut), lastErrorText(cups));
    if (!state.accepting)
        return failed(PrintOutcome::Kind::Refused, state.reason);

    cups_option_t *options = nullptr;
    int optionCount = 0;
    optionCount = cups.cupsAddIntegerOption("copies", job.copies, optionCount, &options);
    if (!job.media.isEmpty())
        optionCount =
            cups.cupsAddOption("media", job.media.toUtf8().constData(), optionCount, &options);
    for (const auto &[option, value] : job.options)
        optionCount =
            cups.cupsAddOption(option.constData(), value.constData(), optionCount, &options);
    const QByteArray title = job.title.toUtf8();
    outcome.jobId = cups.cupsCreateJob(connection.http, name.constData(), title.constData(),
                                       optionCount, options);
    cups.cupsFreeOptions(optionCount, options);
    if (outcome.jobId == 0)
        return failed(kindOfError(cups.cupsLastError(), connection.timedOut), lastErrorText(cups));
    progress.touch();

    // One document, the whole PDF; a job left unfinished by a failure on the way is cancelled,
    // where the server still listens, so that it does not wait in the queue for ever.
    const auto abandon = [&](ipp_status_t status) {
        const PrintOutcome::Kind kind = kindOfError(status, connection.timedOut);
        const QString detail = lastErrorText(cups);
        if (!connection.timedOut)
            cups.cupsCancelJob2(connection.http, name.constData(), outcome.jobId, 0);
        return failed(kind, detail);
    };
    if (cups.cupsStartDocument(connection.http, name.constData(), outcome.jobId, title.constData(),
                               CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return abandon(cups.cupsLastError());
    constexpr qsizetype Chunk = 64 * 1024;
    for (qsizetype at = 0; at < job.pdf.size(); at += Chunk) {
        const qsizetype size = std::min(Chunk, job.pdf.size() - at);
        if (cups.cupsWriteRequestData(connection.http, job.pdf.constData() + at, size_t(size)) !=
            HTTP_STATUS_CONTINUE)
            return abandon(cups.cupsLastError());
        progress.touch();
    }
    const ipp_status_t finished = cups.cupsFinishDocument(connection.http, name.constData());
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
