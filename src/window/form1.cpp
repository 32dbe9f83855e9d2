// The window: controls built from the layout table, the board's labels bound to the board
// model, and the three buttons' handlers.
#include "form1.h"

#include "boardlabel.h"
#include "layout.h"
#include "run/drillrun.h"
#include "shape.h"
#include "tables/inversetables.h"
#include "typeset/face.h"
#include "typeset/ink.h"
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
#include <QShortcut>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

void paint(QWidget *w, QColor back, QColor text, bool opaque)
{
    QPalette palette = w->palette();
    if (back.isValid()) {
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Button, back);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    w->setPalette(palette);
    w->setAutoFillBackground(opaque && back.isValid());
}

// The application's colours, every one set, so that a box takes none of the form's own.
QPalette systemColours()
{
    QPalette palette = QApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            palette.setColor(group, r, palette.color(group, r));
        }
    }
    return palette;
}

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
    : QWidget(parent), m_clock(std::move(parts.clock)), m_random(SeededRandom::fromTimeOfDay()),
      m_drill(Drill::Seams{this, m_clock.get(), [this] { return m_random(); },
                           parts.beep ? std::move(parts.beep) : [] { QApplication::beep(); }})
{
    QAccessible::installFactory(accessibleFace);
    setObjectName(u"Form1"_s);
    setWindowTitle(u"比例と反比例　by Mirabo"_s);
    // The layout's size at 1x; a larger window, maximised or full screen, zooms it to fit.
    resize(Design);
    setMinimumSize(Design / 2);
    setFont(Face(12, false));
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
    for (const ControlRow &row : WindowControls()) {
        QWidget *w = nullptr;
        switch (row.kind) {
        case ControlKind::Shape:
            w = new Shape(row.back, row.text, this);
            break;
        case ControlKind::Label: {
            auto *label = new QLabel(row.caption.toString(), this);
            label->setAlignment(row.sizing == Sizing::FixedWidth ? Qt::AlignHCenter | Qt::AlignTop
                                                                 : Qt::AlignLeft | Qt::AlignTop);
            if (row.name == u"Label10")
                m_label10 = label;
            w = label;
            break;
        }
        case ControlKind::Board: {
            m_picture1 = new QFrame(this);
            // Named before anything asks for its accessible face: the face is made once.
            m_picture1->setObjectName(row.name.toString());
            m_picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            m_picture1->setFocusPolicy(Qt::StrongFocus);
            m_picture1->setAccessibleName(u"問題"_s);
            m_picture1->installEventFilter(this);
            w = m_picture1;
            break;
        }
        case ControlKind::Button: {
            auto *button = new QPushButton(row.caption.toString(), this);
            if (row.name == u"Command1")
                connect(button, &QPushButton::clicked, this, &Form1::clickCommand1);
            else if (row.name == u"Command2")
                connect(button, &QPushButton::clicked, this, &Form1::clickCommand2);
            else
                connect(button, &QPushButton::clicked, this, &Form1::clickCommand3);
            w = button;
            break;
        }
        case ControlKind::Option: {
            auto *option = new QRadioButton(row.caption.toString(), this);
            const int index = row.name.mid(8).toInt();
            group->addButton(option, index);
            m_options[std::size_t(index)] = option;
            w = option;
            break;
        }
        case ControlKind::Check: {
            auto *check = new QCheckBox(row.caption.toString(), this);
            (row.name == u"Check1" ? m_check1 : m_check2) = check;
            w = check;
            break;
        }
        case ControlKind::Combo: {
            auto *combo = new QComboBox(this);
            combo->setPalette(systemColours());
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr); // typing "0" must not complete to "0.2"
            if (row.name == u"Combo1") {
                combo->addItems({u"0.2"_s, u"0.5"_s, u"0.7"_s, u"1.0"_s, u"1.5"_s, u"2.0"_s,
                                 u"2.5"_s, u"5.0"_s, u"10."_s});
                m_combo1 = combo;
            } else {
                m_combo2 = combo;
            }
            // On an entry of its list the box stands on that entry, so that the list opens
            // there and the arrow keys step from it.
            combo->setCurrentIndex(combo->findText(row.caption.toString()));
            combo->setEditText(row.caption.toString());
            w = combo;
            break;
        }
        }
        w->setObjectName(row.name.toString());
        if (row.kind != ControlKind::Shape)
            paint(w, row.back, row.text, row.opaque);
        m_placed.push_back({w, &row});
    }
    m_options[0]->setChecked(true);

    // A screen reader names the two boxes after the labels beside them.
    findChild<QLabel *>(u"Label5"_s)->setBuddy(m_combo1);
    findChild<QLabel *>(u"Label6"_s)->setBuddy(m_combo2);

    // The board's labels live in its area inside the border, in board pixels.
    m_area = new QWidget(m_picture1);
    m_area->setObjectName(u"Picture1Area"_s);
    for (const BoardLabelRow &row : BoardLabels()) {
        auto *label = new BoardLabel(m_area);
        label->setObjectName(SlotName(row.slot).toString());
        label->setAlignment(row.sizing == Sizing::FixedWidth ? Qt::AlignHCenter | Qt::AlignTop
                                                             : Qt::AlignLeft | Qt::AlignTop);
        paint(label, row.back, row.text, row.opaque);
        m_slots[std::size_t(row.slot)] = label;
    }
    connect(&m_drill.board, &Board::changed, this, &Form1::showSlot);
    zoom();

    QWidget *previous = nullptr;
    for (QStringView name : TabOrder()) {
        QWidget *next = findChild<QWidget *>(name.toString());
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }

    m_drill.runs.setBusyChanged([this](bool busy) { Q_EMIT busyChanged(busy); });
    addKeys();
    OfferWorksheet(this, m_picture1, *this);
    // In full screen the pointer keeps out of the class's sight while a drill runs, until it is
    // moved.
    m_pointerIdle.setSingleShot(true);
    m_pointerIdle.setInterval(PointerIdleMs);
    connect(&m_pointerIdle, &QTimer::timeout, this, [this] {
        if (isFullScreen() && !m_drill.runs.idle())
            showPointer(false);
    });
    connect(this, &Form1::busyChanged, this, [this](bool busy) {
        if (busy)
            m_pointerIdle.start();
        else
            showPointer(true);
    });
    Load();
}

Form1::~Form1()
{
    qApp->removeEventFilter(this);
    showPointer(true);
    m_drill.runs.clear();
}

void Form1::Load()
{
    // The draws were seeded from the time of day as the window was built.
    FillInverseTables(m_drill);
    m_drill.setPaused(false);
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

void Form1::addKeys()
{
    // Keys a teacher or a presenter remote sends, each a click on its button: F5 and PageDown
    // start (only when no drill runs: a stray press of a remote must not start a second drill
    // inside the first, which a click on スタート does); "b", "." and Pause pause and resume;
    // Ctrl+Q quits. A text box being typed in keeps its "." and "b".
    auto *start = findChild<QPushButton *>(u"Command1"_s);
    auto *quit = findChild<QPushButton *>(u"Command2"_s);
    auto *pause = findChild<QPushButton *>(u"Command3"_s);
    const auto key = [this](const QKeySequence &sequence, auto act) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    for (const QKeySequence &sequence : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_PageDown)})
        key(sequence, [this, start] {
            if (m_drill.runs.idle())
                start->click();
        });
    for (const QKeySequence &sequence :
         {QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Pause)})
        key(sequence, [pause] { pause->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [quit] { quit->click(); });
    // Full screen, zoomed to fit, for a projector; Esc only ever leaves it.
    key(QKeySequence(Qt::Key_F11), [this] { setFullScreen(!isFullScreen()); });
    key(QKeySequence(Qt::Key_Escape), [this] { setFullScreen(false); });
}

void Form1::showPointer(bool shown)
{
    if (shown == !m_pointerHidden)
        return;
    m_pointerHidden = !shown;
    if (shown)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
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
    // Only a full screen, however it came, watches the mouse: a window leaves the pointer alone.
    if (isFullScreen()) {
        qApp->installEventFilter(this);
        m_pointerIdle.start();
    } else {
        qApp->removeEventFilter(this);
        showPointer(true);
    }
}

void Form1::clickCommand1()
{
    m_drill.runs.push(DrillRun(m_drill));
}

void Form1::clickCommand2()
{
    quit();
}

void Form1::quit()
{
    m_drill.runs.clear();
    QCoreApplication::quit();
}

void Form1::clickCommand3()
{
    if (!m_drill.paused()) {
        m_drill.setPaused(true);
        m_label10->show();
    } else {
        m_drill.setPaused(false);
        m_label10->hide();
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program as 終了 does, a drill in progress with it.
    m_drill.runs.clear();
    event->accept();
    QCoreApplication::quit();
}

QSize Form1::scaled(QSize size) const
{
    return QSize(qRound(size.width() * m_scale), qRound(size.height() * m_scale));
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
    if (event->type() == QEvent::MouseMove) {
        showPointer(true);
        m_pointerIdle.start();
    }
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
    m_origin = origin;
    for (const auto &[w, row] : m_placed) {
        const QRect place = row->place;
        w->setGeometry(
            QRect(m_origin + QPoint(qRound(place.x() * m_scale), qRound(place.y() * m_scale)),
                  scaled(place.size())));
        if (row->pt > 0)
            w->setFont(Face(row->pt, row->bold, m_scale));
        if (row->sizing == Sizing::ToCaption)
            sizeToCaption(static_cast<QLabel *>(w));
    }
    m_area->setGeometry(m_picture1->contentsRect());
    for (int i = 0; i < SlotCount; ++i)
        showSlot(Slot(i));
}

void Form1::showSlot(Slot slot)
{
    const SlotState &state = m_drill.board[slot];
    BoardLabel *label = m_slots[std::size_t(slot)];
    const BoardLabelRow &row = BoardLabelOf(slot);
    label->setText(state.caption);
    // A face is made only when the size changes: most changes are of a caption alone.
    if (label->font().pixelSize() != ScaledPixelSize(state.fontPt, m_scale))
        label->setFont(Face(state.fontPt, false, m_scale));
    // The drill's places are board pixels of the layout at 1x; only the view scales them.
    label->move(qRound(state.left * m_scale), qRound(state.top * m_scale));
    if (row.sizing == Sizing::ToCaption)
        label->resize(label->captionSize());
    else
        label->resize(scaled(row.box));
    label->setVisible(state.visible);
    switch (slot) {
    case Slot::Label2_0:
    case Slot::Label2_1:
    case Slot::Label2_2:
        placeBar(Slot::Label2_0, Slot::Label2_1, Slot::Label2_2);
        break;
    case Slot::Label4_0:
    case Slot::Label4_1:
    case Slot::Label4_2:
        placeBar(Slot::Label4_0, Slot::Label4_1, Slot::Label4_2);
        break;
    default:
        break;
    }
}

void Form1::placeBar(Slot line, Slot numerator, Slot denominator)
{
    BoardLabel *bar = m_slots[std::size_t(line)];
    const BoardLabel *over = m_slots[std::size_t(numerator)];
    const BoardLabel *under = m_slots[std::size_t(denominator)];
    const auto shows = [](const BoardLabel *l) {
        return !l->isHidden() && !l->text().trimmed().isEmpty();
    };
    std::optional<qreal> centre;
    if (bar->text().contains(u'－') && shows(over) && shows(under)) {
        // The numerator's ink is centred in its fixed box, the denominator starts at its Left:
        // the bar stands midway between the middles of their ink.
        const qreal overInk = over->x() + over->width() / 2.0;
        const qreal underInk = under->x() + InkCentre(under->font(), under->text());
        centre = (overInk + underInk) / 2 - bar->x();
    }
    bar->setBarCentre(centre);
    bar->resize(bar->captionSize());
}
