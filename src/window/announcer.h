// Says each step of the drill through a screen reader as the board shows it.
#pragma once

#include "core/board.h"
#include "speech/reading.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class DrillSession;

// A hidden widget whose accessible role is a notification: a screen reader speaks a notification
// that is shown, wherever the focus is, and ignores changes of a label that has no focus. When a
// step has been written onto the board it takes the step's reading as its name and is shown
// again: the whole question (number, formula, prompt) when a question starts, then whatever a
// step changes in what is read (the reveal dots are not read, so a step that only adds a dot says
// nothing), the answer, and 停止中 or 再開 as the drill is paused and resumed.
//
// It listens only while an assistive technology is active: otherwise it costs nothing.
//
// A reading follows the one before it no sooner than GapMs later, and is then of the board as it
// stands: the steps between are dropped, so that a fast pace (0, or a typed 0.1) cannot queue up
// readings behind each other; the screen reader queues what it is sent.
class Announcer : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // Reads session's board and its pause; a child of window, the drill's window.
    Announcer(DrillSession &session, QWidget *window);
    ~Announcer() override;

    static constexpr int GapMs = 1000;
    void setGapMs(int ms) { m_gapMs = ms; }

    // The role the screen reader sees.
    static QAccessibleInterface *accessibleFace(const QString &className, QObject *object);

Q_SIGNALS:
    // A reading was handed to the screen reader.
    void announced(const QString &reading);

private:
    void accessibilityActiveChanged(bool active) override;
    void listen(bool on);
    void boardChanged(Slot slot);
    void schedule();
    void announce();

    DrillSession &m_session;
    bool m_listening = false;
    QMetaObject::Connection m_boardConnection;
    QMetaObject::Connection m_pauseConnection;
    QTimer m_next;
    QElapsedTimer m_sinceLast;
    int m_gapMs = GapMs;
    // What was last read, so that a step says only what it changed.
    BoardReading m_read;
    bool m_readPaused = false;
    bool m_questionStarted = false;
};
