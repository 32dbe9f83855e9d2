// What the program says when its display cannot be reached.
#include "displaywatch.h"

#include "say.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Holds Qt's messages in one list shared by the whole process, from the watch's construction until
// connected() or a fatal message. connected() replays them through the earlier handler; a fatal
// message instead turns the first telling one into a single line and ends the process.
struct Held {
    QtMsgType type;
    QString text;
    QByteArray file, function, category;
    int line;
};

QList<Held> &held()
{
    static QList<Held> messages;
    return messages;
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        // The context's strings are copied, as its pointers need not outlive this call.
        held().append({type, text, context.file, context.function, context.category, context.line});
        return;
    }
    // The first thing Qt said is why: "could not connect to display :1", "Failed to create
    // wl_display".
    QString why;
    // Debug chatter is passed over: after a debug message and then a warning, the warning is
    // quoted.
    for (const Held &h : std::as_const(held())) {
        if (h.type != QtDebugMsg) {
            why = h.text;
            break;
        }
    }
    if (why.isEmpty())
        why = text.section(u'\n', 0, 0);
    printLine(stderr, say(u"luminado: 画面に接続できないため、ウィンドウを開けません（%1）"_s,
                          u"luminado: cannot open the window: the display cannot be reached "
                          u"(%1)"_s)
                          .arg(why.trimmed()));
    std::_Exit(1);
}

} // namespace

DisplayWatch::DisplayWatch() : m_before(qInstallMessageHandler(hold)) {}

DisplayWatch::~DisplayWatch()
{
    connected();
}

void DisplayWatch::connected()
{
    // A second call, such as the destructor's after an explicit one, does nothing.
    if (!std::exchange(m_watching, false))
        return;
    // Restored before the replay, or each message would come back to hold() and grow the list
    // being walked.
    qInstallMessageHandler(m_before);
    for (const Held &h : std::as_const(held())) {
        const QMessageLogContext context(h.file.constData(), h.line, h.function.constData(),
                                         h.category.constData());
        qt_message_output(h.type, context, h.text);
    }
    held().clear();
}
