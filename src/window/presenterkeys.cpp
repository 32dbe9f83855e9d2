// The keys of a keyboard or a presenter remote, and the pointer in full screen.
#include "presenterkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

#include <utility>

PresenterKeys::PresenterKeys(QWidget *window, Buttons buttons, std::function<bool()> idle,
                             std::function<void()> step, std::function<void(bool)> fullScreen)
    : QObject(window), m_window(window), m_idle(std::move(idle))
{
    // Every key acts once however long it is held: a remote's button held a moment must not
    // flip the pause over and over, nor F11 the full screen.
    const auto key = [this](const QKeySequence &sequence, auto act) {
        auto *shortcut = new QShortcut(sequence, m_window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, act);
        return shortcut;
    };
    // click() does nothing on a disabled button, so a key cannot do what the button itself would
    // refuse.
    const auto pause = [pause = buttons.pauseResume] { pause->click(); };
    key(QKeySequence(Qt::Key_F5), [this, start = buttons.start] {
        if (m_idle())
            start->click();
    });
    key(QKeySequence(Qt::Key_PageDown), [this, start = buttons.start, step] {
        if (m_idle())
            start->click();
        else
            step();
    });
    for (const QKeySequence &sequence :
         {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Space)}) {
        m_drillKeys.push_back(key(sequence, step));
    }
    key(QKeySequence(Qt::Key_PageUp), pause);
    m_drillKeys.push_back(key(QKeySequence(Qt::Key_Left), pause));
    // A disabled shortcut leaves its key to the focused control. No drill runs yet, so these start
    // disabled, and setBusy() switches them.
    for (QShortcut *shortcut : m_drillKeys)
        shortcut->setEnabled(false);
    for (const QKeySequence &sequence :
         {QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Pause)})
        key(sequence, pause);
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [quit = buttons.quit] { quit->click(); });
    key(QKeySequence(Qt::Key_F11), [this, fullScreen] { fullScreen(!m_window->isFullScreen()); });
    key(QKeySequence(Qt::Key_Escape), [fullScreen] { fullScreen(false); });

    m_pointerIdle.setSingleShot(true);
    m_pointerIdle.setInterval(PointerIdleMs);
    // Both conditions are asked when the time is up, since neither the end of a drill nor leaving
    // full screen stops the timer.
    connect(&m_pointerIdle, &QTimer::timeout, this, [this] {
        if (m_window->isFullScreen() && !m_idle())
            showPointer(false);
    });
}

PresenterKeys::~PresenterKeys()
{
    // The blank cursor belongs to the whole application and would outlast this object.
    qApp->removeEventFilter(this);
    showPointer(true);
}

void PresenterKeys::setBusy(bool busy)
{
    for (QShortcut *shortcut : m_drillKeys)
        shortcut->setEnabled(busy);
    // Starts the timer afresh, because a rest that ran out before the drill hid nothing. In a
    // plain window it runs too, and its timeout then does nothing.
    if (busy)
        m_pointerIdle.start();
    else
        showPointer(true);
}

void PresenterKeys::windowStateChanged()
{
    // Only a full screen, however it came, watches the mouse: a window leaves the pointer alone.
    if (m_window->isFullScreen()) {
        // Mouse moves go to the control under the pointer, so they are watched at the application.
        // Installing a filter that is already installed does not make it run twice.
        qApp->installEventFilter(this);
        m_pointerIdle.start();
    } else {
        qApp->removeEventFilter(this);
        showPointer(true);
    }
}

bool PresenterKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        showPointer(true);
        m_pointerIdle.start();
    }
    return QObject::eventFilter(watched, event);
}

void PresenterKeys::showPointer(bool shown)
{
    // Override cursors form a stack, so each set needs exactly one restore. Two hides in a row
    // push one blank cursor, and showing a pointer that is already shown pops nothing, which
    // leaves an override set elsewhere in place.
    if (shown == !m_pointerHidden)
        return;
    m_pointerHidden = !shown;
    if (shown)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}
