// The drill's steps said through a screen reader.
#include "announcer.h"

#include "core/drill.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QStringList>

using namespace Qt::StringLiterals;

Announcer::Announcer(Drill &drill, QWidget *window)
    : QWidget(window), m_drill(drill), m_label10(window->findChild<QLabel *>(u"Label10"_s))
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
        if (m_label10)
            m_label10->removeEventFilter(this);
        m_next.stop();
        return;
    }
    // What the board shows as the screen reader comes is not news: the next step is.
    m_read = ReadBoard(m_drill.board);
    m_readPaused = pauseShown();
    m_questionStarted = false;
    m_boardConnection = connect(&m_drill.board, &Board::changed, this, &Announcer::boardChanged);
    if (m_label10)
        m_label10->installEventFilter(this);
}

bool Announcer::pauseShown() const
{
    return m_label10 && !m_label10->isHidden();
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label10 &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        schedule();
    return QWidget::eventFilter(watched, event);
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
    const BoardReading now = ReadBoard(m_drill.board);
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
    const bool paused = pauseShown();
    if (paused != m_readPaused)
        said << (paused ? m_label10->text() : u"再開"_s);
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
