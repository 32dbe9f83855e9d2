// The keys of a keyboard or a presenter remote, and the pointer kept out of sight in full screen.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QAbstractButton;
class QShortcut;
class QWidget;

// Each key goes through the same code as the click it stands for. F5 and PageDown start a drill
// only when none runs: a stray press of a remote must not start a second drill inside the first,
// which a click on スタート does. While a drill runs, PageDown, Right and Space move it on to its
// next step (the wait it stands at ends now), paused or not. PageUp, and Left while a drill runs,
// pause and resume, so that a remote of two buttons can both hold the drill and step it by hand;
// so do "b", "." and Pause. Ctrl+Q quits; F11 turns full screen on and off, Esc only ever leaves
// it. Every key acts once when held. The arrows and Space are the drill's only while
// it runs: when idle they move among the option buttons and press the focused button as ever. A
// text box being typed in keeps its own keys (its point, its "b", its Space and arrows). In full
// screen the pointer hides when it has rested for PointerIdleMs while a drill runs, and shows
// again when it moves or the drill ends.
class PresenterKeys : public QObject {
    Q_OBJECT
public:
    struct Buttons {
        QAbstractButton *start;
        QAbstractButton *quit;
        QAbstractButton *pauseResume;
    };
    // idle tells whether no drill runs; step moves a running drill on to its next step;
    // fullScreen turns the window's full screen on or off.
    PresenterKeys(QWidget *window, Buttons buttons, std::function<bool()> idle,
                  std::function<void()> step, std::function<void(bool)> fullScreen);
    ~PresenterKeys() override;

    static constexpr int PointerIdleMs = 3000;
    bool pointerHidden() const { return m_pointerHidden; }

    // A drill began while none was running, or the last one ended.
    void setBusy(bool busy);
    // The window entered or left full screen.
    void windowStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPointer(bool shown);

    QWidget *m_window;
    std::function<bool()> m_idle;
    std::vector<QShortcut *> m_drillKeys; // taken from the focused control only while a drill runs
    QTimer m_pointerIdle;
    bool m_pointerHidden = false;
};
