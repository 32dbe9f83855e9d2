// The drill's one window.
#pragma once

#include "core/clock.h"
#include "core/controls.h"
#include "core/drill.h"
#include "layout.h"
#include "presenterkeys.h"
#include "run/drillsession.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BoardView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;

class Form1 : public QWidget, public Controls {
    Q_OBJECT
public:
    // What the program hands the window as it is built: the drill's clock, the cue (without one
    // the window uses the platform's beep), and, where the platform has a native window before the
    // first paint, what is to be done with it before the controls are built; and the zoom it
    // opens at, where the desktop asks for a smaller window than Qt can draw.
    struct Parts {
        std::unique_ptr<Clock> clock;
        std::function<void()> beep;
        std::function<void(QWidget &)> nativeWindowMade;
        double openingZoom = 1;
    };
    explicit Form1(Parts parts, QWidget *parent = nullptr);
    ~Form1() override;

    // What the drill reads.
    bool Option1(int index) const override;
    QString Combo1() const override;
    QString Combo2() const override;
    int16_t Check1() const override;
    int16_t Check2() const override;

    DrillSession &session() { return m_session; }
    Drill &drill() { return m_session.drill(); }
    // Ends the program as 終了 does, a drill in progress with it.
    void quit();

    // The layout's size at 1x.
    static constexpr QSize Design{1108, 598};
    // Full screen, the layout zoomed to fill it, or the window as it was.
    void setFullScreen(bool on);
    // How long the pointer may rest in full screen during a drill before it is hidden.
    static constexpr int PointerIdleMs = PresenterKeys::PointerIdleMs;
    bool pointerHidden() const { return m_keys->pointerHidden(); }
    // The factor the layout is drawn at, to fill the window.
    double scale() const { return m_scale; }

Q_SIGNALS:
    // A drill run began while none was running, or the last one ended.
    void busyChanged(bool busy);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The control of a row of the layout, known by its role where the window gives it work.
    QWidget *makeControl(const ControlRow &row, QButtonGroup *group,
                         PresenterKeys::Buttons &buttons);
    void Load();
    void clickCommand1();
    void clickCommand2();
    void clickCommand3();
    // Lays the controls out again at the factor that fills the window.
    void zoom();
    // Says above the boxes which of them holds a text that is not a number, or nothing; true
    // when both can be read.
    bool boxesReadable();

    DrillSession m_session;

    QFrame *m_picture1 = nullptr;
    BoardView *m_board = nullptr;
    PresenterKeys *m_keys = nullptr;
    std::vector<std::pair<QWidget *, const ControlRow *>> m_placed;
    double m_scale = 1;
    bool m_laidOut = false;
    QPoint m_origin;
    std::array<QRadioButton *, 11> m_options{};
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QLabel *m_label10 = nullptr;
    QLabel *m_paceCaption = nullptr;
    QLabel *m_countCaption = nullptr;
    QLabel *m_boxMessage = nullptr;
};
