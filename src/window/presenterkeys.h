// The keys of a keyboard or a presenter remote, and the pointer kept out of sight in full screen.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QWidget;

// Each key clicks its button, through the same code: F5 and PageDown start (only when no drill
// runs: a stray press of a remote must not start a second drill inside the first, which a click
// on スタート does); "b", "." and Pause pause and resume; Ctrl+Q quits; F11 turns full screen on
// and off, Esc only ever leaves it. A text box being typed in keeps its "." and "b". In full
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
    // idle tells whether no drill runs; fullScreen turns the window's full screen on or off.
    PresenterKeys(QWidget *window, Buttons buttons, std::function<bool()> idle,
                  std::function<void(bool)> fullScreen);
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
    QTimer m_pointerIdle;
    bool m_pointerHidden = false;
};
