// The board's labels bound to the board model.
#include "boardview.h"

#include "boardlabel.h"
#include "layout.h"
#include "palettes.h"
#include "typeset/boardlayout.h"
#include "typeset/face.h"
#include "typeset/ink.h"

#include <QFrame>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The answer: its ｙ = and sign, and the fraction that follows it.
constexpr std::array AnswerSlots{Slot::Label4_0, Slot::Label4_1, Slot::Label4_2};

bool isAnswer(Slot slot)
{
    return std::find(AnswerSlots.begin(), AnswerSlots.end(), slot) != AnswerSlots.end();
}

// The columns a caption's glyphs cover, from the label's left: blanks at either end have none.
std::optional<std::pair<qreal, qreal>> inkColumns(const QFont &font, const QString &caption)
{
    if (caption.trimmed().isEmpty())
        return std::nullopt;
    const QRectF ink = InkBox(font, caption);
    return std::pair(ink.left(), ink.right());
}

// Qt takes every move and resize, even to where a widget stands already, as a change of what
// covers its parent, and works out again at the next paint which of the parent's children are
// opaque where; the board's labels are placed again at every change of their captions.
void place(QWidget *widget, const QRect &box)
{
    if (widget->geometry() != box)
        widget->setGeometry(box);
}

void place(QWidget *widget, const QPoint &at)
{
    place(widget, QRect(at, widget->size()));
}

void place(QWidget *widget, const QSize &size)
{
    place(widget, QRect(widget->pos(), size));
}

} // namespace

BoardView::BoardView(const Board &board, QWidget *frame)
    : QObject(frame), m_board(board), m_frame(frame), m_area(new QWidget(frame))
{
    m_area->setObjectName(u"Picture1Area"_s);
    for (const BoardLabelRow &row : BoardLabels()) {
        auto *label = new BoardLabel(m_area);
        label->setObjectName(SlotName(row.slot).toString());
        label->setAlignment(row.sizing == Sizing::FixedWidth ? Qt::AlignHCenter | Qt::AlignTop
                                                             : Qt::AlignLeft | Qt::AlignTop);
        Paint(label, row.back, row.text, row.opaque);
        // An opaque label covers its box whole with its picture or its back colour: filling it
        // with that colour before would be drawn over at once.
        label->setAttribute(Qt::WA_OpaquePaintEvent, label->autoFillBackground());
        label->setFitsBox(row.sizing == Sizing::Fixed);
        m_slots[std::size_t(row.slot)] = label;
    }
    connect(&m_board, &Board::changed, this, &BoardView::showSlot);
}

void BoardView::zoom(double scale)
{
    m_scale = scale;
    m_area->setGeometry(static_cast<QFrame *>(m_frame)->contentsRect());
    for (int i = 0; i < SlotCount; ++i)
        showSlot(Slot(i));
}

void BoardView::showSlot(Slot slot)
{
    const SlotState &state = m_board[slot];
    BoardLabel *label = m_slots[std::size_t(slot)];
    const BoardLabelRow &row = BoardLabelOf(slot);
    label->setText(state.caption);
    // A face is made only when the size changes: most changes are of a caption alone.
    if (label->font().pixelSize() != ScaledPixelSize(state.fontPt, m_scale))
        label->setFont(Face(state.fontPt, false, m_scale));
    const QSize size = row.sizing == Sizing::ToCaption ? label->captionSize() : row.box * m_scale;
    place(label, QRect(placeOf(slot), size));
    label->setVisible(state.visible);
    if (slot == Slot::Label3 || slot == Slot::Label4_0)
        keepAnswerClear();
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

void BoardView::placeBar(Slot line, Slot numerator, Slot denominator)
{
    BoardLabel *bar = label(line);
    BoardLabel *over = label(numerator);
    BoardLabel *under = label(denominator);
    const auto shows = [](const BoardLabel *l) {
        return !l->isHidden() && !l->text().trimmed().isEmpty();
    };
    std::optional<qreal> barCentre, inkCentre;
    if (bar->text().contains(FractionBar) && shows(over) && shows(under)) {
        const FractionPlace place = PlaceFraction(
            Medium::Screen, over->x() + over->width() / 2.0,
            under->x() + InkCentre(under->font(), under->text()), bar->x() + bar->leastBarCentre());
        barCentre = place.bar;
        inkCentre = place.parts;
    }
    const auto in = [](const std::optional<qreal> &x, const QWidget *l) {
        return x ? std::optional<qreal>(*x - l->x()) : std::nullopt;
    };
    bar->setBarCentre(in(barCentre, bar));
    over->setInkCentre(in(inkCentre, over));
    under->setInkCentre(in(inkCentre, under));
    place(bar, bar->captionSize());
    if (BoardLabelOf(denominator).sizing == Sizing::ToCaption)
        place(under, under->captionSize());
}

int BoardView::leftOf(Slot slot) const
{
    // The drill's places are board pixels of the layout at 1x; only the view scales them.
    return qRound(m_board[slot].left * m_scale);
}

QPoint BoardView::placeOf(Slot slot) const
{
    return QPoint(leftOf(slot) + (isAnswer(slot) ? m_answerShift : 0),
                  qRound(m_board[slot].top * m_scale));
}

int BoardView::answerShift() const
{
    // The Lefts were laid out for another face, in which the longest prompts ("χ = -１６ のとき
    // ・・・") ended short of the answer. In this one their last dot reaches the answer's Left,
    // and the answer's label, drawn over the prompt's, would hide it: the answer stands right
    // of it instead, half its em clear, as far as the board has room.
    const BoardLabel *prompt = label(Slot::Label3);
    const BoardLabel *answer = label(Slot::Label4_0);
    if (prompt->isHidden() || answer->isHidden())
        return 0;
    // The answer is blank while its prompt is revealed, a dot at a time.
    const auto answerInk = inkColumns(answer->font(), answer->text());
    if (!answerInk)
        return 0;
    const auto promptInk = inkColumns(prompt->font(), prompt->text());
    if (!promptInk)
        return 0;
    int room = m_area->width();
    for (const Slot slot : AnswerSlots) {
        const BoardLabel *part = label(slot);
        if (!part->isHidden())
            room = std::min(room, m_area->width() - (leftOf(slot) + part->width()));
    }
    return int(ClearanceShift(prompt->x() + promptInk->second,
                              leftOf(Slot::Label4_0) + answerInk->first,
                              AnswerGap * answer->font().pixelSize(), room));
}

void BoardView::keepAnswerClear()
{
    const int shift = answerShift();
    if (shift == m_answerShift)
        return;
    m_answerShift = shift;
    for (const Slot slot : AnswerSlots)
        place(label(slot), placeOf(slot));
    placeBar(Slot::Label4_0, Slot::Label4_1, Slot::Label4_2);
}
