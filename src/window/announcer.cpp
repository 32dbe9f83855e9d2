// The drill's steps said through a screen reader.
#include "announcer.h"

#include "layout.h"
#include "run/drillsession.h"

#include <QAccessibleWidget>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What the pause indicator says while the drill is paused, read out as it comes.
QString pauseCaption()
{
    const auto controls = windowControls();
    const auto row = std::find_if(controls.begin(), controls.end(),
                                  [](const ControlRow &r) { return r.role == Role::Paused; });
    return row == controls.end() ? QString() : row->caption.toString();
}

} // namespace

Announcer::Announcer(DrillSession &session, QWidget *window) : QWidget(window), m_session(session)
{
    setObjectName(u"Announcer"_s);
    // Nothing is drawn and nothing takes the focus: only its accessible face is of use.
    setFocusPolicy(Qt::NoFocus);
    hide();
    QAccessible::installFactory(accessibleFace);
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &Announcer::announce);
    QAccessible::installActivationObserver(this);
    listen(QAccessible::isActive());
}

Announcer::~Announcer()
{
    QAccessible::removeActivationObserver(this);
}

QAccessibleInterface *Announcer::accessibleFace(const QString &className, QObject *object)
{
    if (className != u"Announcer" || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
}

void Announcer::accessibilityActiveChanged(bool active)
{
    listen(active);
}

void Announcer::listen(bool on)
{
    if (on == m_listening)
        return;
    m_listening = on;
    if (!on) {
        disconnect(m_boardConnection);
        disconnect(m_pauseConnection);
        m_next.stop();
        return;
    }
    // What the board shows as the screen reader comes is not news: the next step is.
    m_read = readBoard(m_session.drill().board);
    m_readPaused = m_session.paused();
    m_questionStarted = false;
    m_boardConnection =
        connect(&m_session.drill().board, &Board::changed, this, &Announcer::boardChanged);
    m_pauseConnection =
        connect(&m_session, &DrillSession::pausedChanged, this, &Announcer::schedule);
}

void Announcer::boardChanged(Slot slot)
{
    // The drill writes the number first and the rest of the question after it, before it waits.
    if (slot == Slot::Label9)
        m_questionStarted = true;
    schedule();
}

void Announcer::schedule()
{
    // The step is read once the drill has written all of it and waits: the timer fires on the
    // event loop's next turn, or when the gap after the last reading has passed.
    if (m_next.isActive())
        return;
    const qint64 wait = m_sinceLast.isValid() ? m_gapMs - m_sinceLast.elapsed() : 0;
    m_next.start(int(std::max<qint64>(0, wait)));
}

void Announcer::announce()
{
    const BoardReading now = readBoard(m_session.drill().board);
    QStringList said;
    if (m_questionStarted) {
        said << now.number << now.formula << now.prompt << now.answer;
    } else {
        if (now.formula != m_read.formula)
            said << now.formula;
        if (now.prompt != m_read.prompt)
            said << now.prompt;
        if (now.answer != m_read.answer)
            said << now.answer;
    }
    const bool paused = m_session.paused();
    if (paused != m_readPaused)
        said << (paused ? pauseCaption() : u"再開"_s);
    m_read = now;
    m_readPaused = paused;
    m_questionStarted = false;
    said.removeAll(QString());
    if (said.isEmpty())
        return;
    const QString reading = said.join(u' ');
    setAccessibleName(reading);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    m_sinceLast.start();
    Q_EMIT announced(reading);
}
