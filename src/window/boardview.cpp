// The board's labels bound to the board model.
#include "boardview.h"

#include "boardlabel.h"
#include "layout.h"
#include "palettes.h"
#include "typeset/boardlayout.h"
#include "typeset/face.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Qt takes every move and resize, even to where a widget stands already, as a change of what
// covers its parent, and works out again at the next paint which of the parent's children are
// opaque where; the board's labels are placed again at every change of their captions.
void place(QWidget *widget, const QRect &box)
{
    if (widget->geometry() != box)
        widget->setGeometry(box);
}

} // namespace

BoardView::BoardView(const Board &board, QWidget *frame)
    : QObject(frame), m_board(board), m_frame(frame), m_area(new QWidget(frame))
{
    m_area->setObjectName(u"Picture1Area"_s);
    for (const BoardLabelRow &row : boardLabels()) {
        auto *label = new BoardLabel(m_area);
        label->setObjectName(slotName(row.slot).toString());
        // A caption is text as it stands, never markup to look for at every change.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(row.sizing == Sizing::FixedWidth ? Qt::AlignHCenter | Qt::AlignTop
                                                             : Qt::AlignLeft | Qt::AlignTop);
        paintColours(label, row.back, row.text, row.opaque);
        // An opaque label covers its box whole with its picture or its back colour: filling it
        // with that colour before would be drawn over at once.
        label->setAttribute(Qt::WA_OpaquePaintEvent, label->autoFillBackground());
        label->setFitsBox(row.sizing == Sizing::Fixed);
        m_slots[std::size_t(row.slot)] = label;
    }
    connect(&m_board, &Board::changed, this, &BoardView::changed);
}

void BoardView::zoom(double scale)
{
    m_scale = scale;
    m_face = boardFace(0, false, m_scale);
    m_area->setGeometry(static_cast<QFrame *>(m_frame)->contentsRect());
    layOut();
}

void BoardView::changed()
{
    if (m_pending)
        return;
    m_pending = true;
    // The labels are left as they are until then: a paint before it (the window uncovered, say)
    // draws the board as it was, whole, never a new caption in an old place.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool BoardView::event(QEvent *event)
{
    if (event->type() != QEvent::LayoutRequest)
        return QObject::event(event);
    if (m_pending)
        layOut();
    return true;
}

void BoardView::layOut()
{
    m_pending = false;
    for (int i = 0; i < SlotCount; ++i) {
        const SlotState &state = m_board[Slot(i)];
        BoardLabel *label = m_slots[std::size_t(i)];
        if (label->text() != state.caption)
            label->setText(state.caption);
    }
    const auto text = [this](Slot slot) {
        const SlotState &s = m_board[slot];
        const BoardLabelRow &row = boardLabelOf(slot);
        return SlotText{s.caption, s.left,   s.top,
                        s.visible, s.fontPt, row.sizing == Sizing::ToCaption ? QSize() : row.box};
    };
    const BoardText board{
        {text(Slot::Label2_0), text(Slot::Label2_1), text(Slot::Label2_2)},
        {text(Slot::Label4_0), text(Slot::Label4_1), text(Slot::Label4_2)},
        text(Slot::Label3),
        text(Slot::Label8),
        text(Slot::Label9),
    };
    const BoardPlaces places =
        layOutBoard(board, {Medium::Screen, m_face, m_scale, m_area->width()});
    const auto show = [this](Slot slot, const SlotPlace &at) {
        BoardLabel *label = m_slots[std::size_t(slot)];
        // A face is made only when the size changes: most changes are of a caption alone.
        if (label->font().pixelSize() != at.font.pixelSize())
            label->setFont(at.font);
        place(label, at.box);
        label->setBarCentre(at.barCentre);
        label->setInkCentre(at.inkCentre);
    };
    for (const auto &[slots, fraction] :
         {std::pair(std::array{Slot::Label2_0, Slot::Label2_1, Slot::Label2_2}, &places.formula),
          std::pair(std::array{Slot::Label4_0, Slot::Label4_1, Slot::Label4_2}, &places.answer)}) {
        show(slots[0], fraction->line);
        show(slots[1], fraction->numerator);
        show(slots[2], fraction->denominator);
    }
    show(Slot::Label3, places.prompt);
    show(Slot::Label8, places.words);
    show(Slot::Label9, places.number);
    // Shown once in its place: a label moved while hidden is told of it as it is shown.
    for (int i = 0; i < SlotCount; ++i)
        m_slots[std::size_t(i)]->setVisible(m_board[Slot(i)].visible);
}
