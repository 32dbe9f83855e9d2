// The window: controls built from the layout table, the board's labels bound to the board
// model, and the three buttons' handlers.
#include "form1.h"

#include "announcer.h"
#include "boardview.h"
#include "core/number.h"
#include "layout.h"
#include "numberdisplay.h"
#include "numberedit.h"
#include "palettes.h"
#include "presenterkeys.h"
#include "shape.h"
#include "typeset/face.h"
#include "worksheetdialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Sizes a label that sizes itself to its caption, keeping its Left and Top.
void sizeToCaption(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

// Qt gives a plain top-level widget the role of a filler and a frame that of a window, so a
// screen reader would miss the window and take the board for a second one.
QAccessibleInterface *accessibleFace(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == u"Form1")
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"QFrame" && object->objectName() == u"Picture1")
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

Form1::Form1(Parts parts, QWidget *parent)
    : QWidget(parent),
      m_session(DrillSession::Parts{
          this, std::move(parts.clock), nullptr,
          parts.beep ? std::move(parts.beep) : [] { QApplication::beep(); }, randomSheetNumber})
{
    QAccessible::installFactory(accessibleFace);
    setObjectName(u"Form1"_s);
    setWindowTitle(u"比例と反比例　by Mirabo"_s);
    // The layout's size at 1x, or at the zoom asked for; a larger window, maximised or full
    // screen, zooms it to fit.
    const QSize opening = Design * parts.openingZoom;
    resize(opening);
    setMinimumSize(opening / 2);
    setFont(boardFace(12, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(palette);
    setAutoFillBackground(true);
    // The native window, where the program wants it before the first paint (its buffer's memory
    // can then be taken while the controls are built).
    if (parts.nativeWindowMade) {
        create();
        parts.nativeWindowMade(*this);
    }

    auto *group = new QButtonGroup(this);
    PresenterKeys::Buttons buttons{};
    for (const ControlRow &row : windowControls()) {
        QWidget *w = makeControl(row, group, buttons);
        w->setObjectName(row.name.toString());
        if (row.kind != ControlKind::Shape)
            paintColours(w, row.back, row.text, row.opaque);
        m_placed.push_back({w, &row});
    }
    m_options[0]->setChecked(true);

    m_board = new BoardView(m_session.drill().board, m_picture1);
    // In the strip between the board and the boxes, over the pace's caption: where a teacher
    // looks who typed into a box.
    m_boxMessage = new QLabel(this);
    m_boxMessage->setObjectName(u"BoxMessage"_s);
    m_boxMessage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintColours(m_boxMessage, QColor(0, 128, 0), QColor(255, 255, 0), false);
    m_boxMessage->hide();
    for (QComboBox *combo : {m_combo1, m_combo2})
        connect(combo, &QComboBox::editTextChanged, this, &Form1::boxesReadable);
    zoom();

    QWidget *previous = nullptr;
    for (QStringView name : tabOrder()) {
        QWidget *next = findChild<QWidget *>(name.toString());
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }

    connect(&m_session, &DrillSession::busyChanged, this, &Form1::busyChanged);
    m_keys = new PresenterKeys(
        this, buttons, [this] { return m_session.idle(); }, [this] { m_session.step(); },
        [this](bool on) { setFullScreen(on); });
    connect(this, &Form1::busyChanged, m_keys, &PresenterKeys::setBusy);
    offerWorksheet(this, m_picture1, *this, m_session);
    Load();
    // The pause indicator shows the session's pause, whoever changes it.
    connect(&m_session, &DrillSession::pausedChanged, m_label10, &QLabel::setVisible);
    new Announcer(m_session, this);
}

QWidget *Form1::makeControl(const ControlRow &row, QButtonGroup *group,
                            PresenterKeys::Buttons &buttons)
{
    switch (row.kind) {
    case ControlKind::Shape:
        return new Shape(row.back, row.text, this);
    case ControlKind::Label: {
        auto *label = new QLabel(row.caption.toString(), this);
        label->setAlignment(row.sizing == Sizing::FixedWidth ? Qt::AlignHCenter | Qt::AlignTop
                                                             : Qt::AlignLeft | Qt::AlignTop);
        if (row.role == Role::Paused)
            m_label10 = label;
        else if (row.role == Role::PaceCaption)
            m_paceCaption = label;
        else if (row.role == Role::CountCaption)
            m_countCaption = label;
        return label;
    }
    case ControlKind::Board:
        m_picture1 = new QFrame(this);
        // Named before anything asks for its accessible face: the face is made once.
        m_picture1->setObjectName(row.name.toString());
        m_picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_picture1->setFocusPolicy(Qt::StrongFocus);
        m_picture1->setAccessibleName(u"問題"_s);
        m_picture1->installEventFilter(this);
        return m_picture1;
    case ControlKind::Button: {
        auto *button = new QPushButton(row.caption.toString(), this);
        switch (row.role) {
        case Role::Start:
            connect(button, &QPushButton::clicked, this, &Form1::clickCommand1);
            buttons.start = button;
            break;
        case Role::Quit:
            connect(button, &QPushButton::clicked, this, &Form1::clickCommand2);
            buttons.quit = button;
            break;
        default:
            connect(button, &QPushButton::clicked, this, &Form1::clickCommand3);
            buttons.pauseResume = button;
            break;
        }
        return button;
    }
    case ControlKind::Option: {
        auto *option = new QRadioButton(row.caption.toString(), this);
        group->addButton(option, row.index);
        m_options[std::size_t(row.index)] = option;
        return option;
    }
    case ControlKind::Check: {
        auto *check = new QCheckBox(row.caption.toString(), this);
        (row.role == Role::Answers ? m_check1 : m_check2) = check;
        return check;
    }
    case ControlKind::Combo:
        break;
    }
    auto *combo = new QComboBox(this);
    combo->setPalette(systemColours());
    combo->setEditable(true);
    // Digits as the keys type them, whatever mode an input method is in.
    combo->setLineEdit(new NumberEdit(combo));
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    combo->setInputMethodHints(
        (row.role == Role::Pace ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly) |
        Qt::ImhNoPredictiveText | Qt::ImhLatinOnly);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr); // typing "0" must not complete to "0.2"
    if (row.role == Role::Pace) {
        combo->addItems({u"0.2"_s, u"0.5"_s, u"0.7"_s, u"1.0"_s, u"1.5"_s, u"2.0"_s, u"2.5"_s,
                         u"5.0"_s, u"10."_s});
        m_combo1 = combo;
        // A screen reader names the box after the label beside it.
        m_paceCaption->setBuddy(combo);
    } else {
        m_combo2 = combo;
        m_countCaption->setBuddy(combo);
    }
    // On an entry of its list the box stands on that entry, so that the list opens there and
    // the arrow keys step from it.
    combo->setCurrentIndex(combo->findText(row.caption.toString()));
    combo->setEditText(row.caption.toString());
    // Its number from the first digit, whole where it can be.
    new NumberDisplay(combo);
    return combo;
}

Form1::~Form1()
{
    m_session.quit();
}

void Form1::Load()
{
    // The tables were filled as the window was built; each drill seeds its draws with a sheet
    // number of its own as it starts.
    m_session.setPaused(false);
    m_label10->hide();
}

bool Form1::Option1(int index) const
{
    return index >= 0 && index < int(m_options.size()) &&
           m_options[std::size_t(index)]->isChecked();
}

QString Form1::Combo1() const
{
    return m_combo1->currentText();
}

QString Form1::Combo2() const
{
    return m_combo2->currentText();
}

int16_t Form1::Check1() const
{
    return m_check1->isChecked() ? 1 : 0;
}

int16_t Form1::Check2() const
{
    return m_check2->isChecked() ? 1 : 0;
}

void Form1::setFullScreen(bool on)
{
    if (on == isFullScreen())
        return;
    if (on)
        showFullScreen();
    else
        showNormal();
}

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    m_keys->windowStateChanged();
}

void Form1::clickCommand1()
{
    // A text that is not a number would read as 0: a drill of no question, or one that flashes
    // by at no pace. The box says so instead, and the drill waits for a number.
    if (!boxesReadable())
        return;
    m_session.start();
}

bool Form1::boxesReadable()
{
    const bool pace = leadingNumber(m_combo1->currentText()).has_value();
    const bool count = leadingNumber(m_combo2->currentText()).has_value();
    if (pace && count) {
        m_boxMessage->hide();
        return true;
    }
    m_boxMessage->setText(!pace && !count ? u"問題が出る速さと出題数を数字で入れてください"_s
                          : !pace ? u"問題が出る速さを数字で入れてください"_s
                                  : u"出題数を数字で入れてください"_s);
    m_boxMessage->show();
    return false;
}

void Form1::clickCommand2()
{
    quit();
}

void Form1::quit()
{
    m_session.quit();
    QCoreApplication::quit();
}

void Form1::clickCommand3()
{
    m_session.togglePause();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program as 終了 does, a drill in progress with it.
    m_session.quit();
    event->accept();
    QCoreApplication::quit();
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The board takes the focus first; its own frame shows none, so a ring around it does.
    if (!m_picture1->hasFocus())
        return;
    QPainter painter(this);
    QPen ring(palette().color(QPalette::Highlight), std::max(2.0, 3 * m_scale));
    ring.setJoinStyle(Qt::MiterJoin);
    painter.setPen(ring);
    const qreal gap = ring.widthF() / 2 + 1;
    painter.drawRect(QRectF(m_picture1->geometry()).adjusted(-gap, -gap, gap - 1, gap - 1));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(m_picture1->geometry().adjusted(-12, -12, 12, 12));
    return QWidget::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    zoom();
}

void Form1::zoom()
{
    // One factor for the whole layout, its aspect kept, centred; the margins are the form's.
    const double scale =
        std::min(width() / double(Design.width()), height() / double(Design.height()));
    const double factor = std::abs(scale - 1) < 1e-9 ? 1.0 : scale;
    const QSize drawn(qRound(Design.width() * factor), qRound(Design.height() * factor));
    const QPoint origin((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    // The window is laid out as it is built, and again only when the factor or the margins
    // change: showing it, at the size it was built for, changes nothing.
    if (m_laidOut && factor == m_scale && origin == m_origin)
        return;
    m_laidOut = true;
    m_scale = factor;
    setProperty("zoom", m_scale); // for the style's marks and arrows
    m_origin = origin;
    // Each edge at the zoom on its own: edges that meet in the layout meet at any factor, as the
    // option buttons' bottoms and their panel's do, which sizes rounded apart from the places
    // would leave a pixel out of their panel.
    const auto at = [this](int x, int y) {
        return m_origin + QPoint(qRound(x * m_scale), qRound(y * m_scale));
    };
    const auto placed = [&at](const QRect &place) {
        return QRect(at(place.x(), place.y()),
                     at(place.x() + place.width(), place.y() + place.height()) - QPoint(1, 1));
    };
    for (const auto &[w, row] : m_placed) {
        w->setGeometry(placed(row->place));
        if (row->pt > 0)
            w->setFont(boardFace(row->pt, row->bold, m_scale));
        if (row->sizing == Sizing::ToCaption)
            sizeToCaption(static_cast<QLabel *>(w));
    }
    m_board->zoom(m_scale);
    m_boxMessage->setGeometry(placed(BoxMessagePlace));
    m_boxMessage->setFont(boardFace(12, false, m_scale));
}
