// The board on paper: the captions at the drill's Lefts and Tops in the board's face, and each
// stacked fraction where the window stands it, drawn from the board's layout.
#include "paperboard.h"

#include "typeset/boardlayout.h"
#include "typeset/face.h"
#include "typeset/ink.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Ink that a black-and-white printer prints nearly black: the answers' red darkened.
const QColor Ink(0, 0, 0);
const QColor AnswerInk(170, 0, 0);
// The box to write the answer in: in the board's right part, a little clear of the prompt's ink
// (nearer than its leader's dots stand to each other, so that the dots lead into it), and as near
// the right of the area the question takes on paper as its foot is to the area's foot.
constexpr qreal AnswerLeft = 440;
constexpr qreal AnswerTop = 178;
constexpr qreal AnswerRoom = 8;
constexpr qreal AnswerRight = PaperBoard::Area.right() - AnswerRoom;
constexpr qreal AnswerBottom = PaperBoard::Area.bottom() - AnswerRoom;
constexpr qreal PromptGap = 16;
// How far right the answer may move to keep clear of the prompt's ink: as on the window's board,
// a little short of its right.
constexpr int AnswerReach = int(BoardSize.width()) - 16;

// A slot of the board as the layout reads it.
SlotText textOf(const BoardPicture &picture, Slot slot, QSize box = {})
{
    const SlotState &s = picture[std::size_t(slot)];
    return {s.caption, s.left, s.top, s.visible, s.fontPt, box};
}

} // namespace

PaperBoard::PaperBoard(const BoardPicture &picture, bool withAnswer)
{
    const BoardText text{
        {textOf(picture, Slot::Label2_0), textOf(picture, Slot::Label2_1, NumeratorSize),
         textOf(picture, Slot::Label2_2)},
        {textOf(picture, Slot::Label4_0), textOf(picture, Slot::Label4_1, NumeratorSize),
         textOf(picture, Slot::Label4_2)},
        textOf(picture, Slot::Label3),
        textOf(picture, Slot::Label8),
        textOf(picture, Slot::Label9),
    };
    const BoardPlaces places = layOutBoard(text, {Medium::Paper, boardFace(0), 1, AnswerReach});
    addSlot(text.number, places.number, Ink);
    addSlot(text.words, places.words, Ink);
    addSlot(text.prompt, places.prompt, Ink);
    addFraction(text.formula, places.formula, Ink);
    if (withAnswer) {
        addFraction(text.answer, places.answer, AnswerInk);
        return;
    }
    // The prompt's own ink keeps clear of the box.
    qreal left = AnswerLeft;
    for (const Piece &piece : m_pieces) {
        const QRectF ink = inkBox(piece);
        if (ink.bottom() > AnswerTop)
            left = std::max(left, ink.right() + PromptGap);
    }
    m_answerBox = QRectF(QPointF(left, AnswerTop), QPointF(AnswerRight, AnswerBottom));
}

void PaperBoard::addSlot(const SlotText &text, const SlotPlace &place, QColor colour)
{
    if (!text.shows())
        return;
    m_pieces.push_back(
        {text.caption, place.font, colour, place.box.topLeft() + QPointF(place.captionLeft, 0)});
}

void PaperBoard::addFraction(const FractionText &text, const FractionPlaces &places, QColor colour)
{
    if (!text.line.shows())
        return;
    if (!places.bar) {
        addSlot(text.line, places.line, colour);
        // A fraction's part without its bar stands where the board puts it.
        addSlot(text.numerator, places.numerator, colour);
        addSlot(text.denominator, places.denominator, colour);
        return;
    }
    // The bar stands where the window stands it, and the numerator and denominator with it; a
    // minus before the bar is the fraction's sign and goes with it.
    const BarPlace &bar = *places.bar;
    const QString &caption = text.line.caption;
    const QFont &font = places.line.font;
    const QPointF line = places.line.box.topLeft();
    const qreal barInk = inkCentreOf(font, QString(FractionBar));
    if (bar.sign > 0)
        m_pieces.push_back({caption.left(bar.sign), font, colour, line});
    if (bar.sign < bar.bar)
        m_pieces.push_back({caption.mid(bar.sign, bar.bar - bar.sign), font, colour,
                            line + QPointF(bar.signLeft, 0)});
    const Piece alone{QString(FractionBar),           font,        colour,
                      line + QPointF(bar.barLeft, 0), bar.stretch, barInk};
    m_pieces.push_back(alone);
    // What follows the bar moves on as far as the bar grows to its right.
    const QString after = caption.mid(bar.bar + 1);
    if (!after.isEmpty())
        m_pieces.push_back({after, font, colour, line + QPointF(bar.afterLeft, 0)});
    addSlot(text.numerator, places.numerator, colour);
    const Piece over = m_pieces.back();
    addSlot(text.denominator, places.denominator, colour);
    const Piece under = m_pieces.back();
    m_fractions.push_back({inkBox(over), inkBox(alone), inkBox(under),
                           over.at.x() + inkCentreOf(over.font, over.text), line.x() + bar.middle,
                           under.at.x() + inkCentreOf(under.font, under.text)});
}

QRectF PaperBoard::inkBox(const Piece &piece) const
{
    QRectF box = inkBoxOf(piece.font, piece.text)
                     .translated(piece.at + QPointF(0, QFontMetricsF(piece.font).ascent()));
    if (piece.stretch != 1) {
        const qreal centre = piece.at.x() + piece.middle;
        box.setLeft(centre + (box.left() - centre) * piece.stretch);
        box.setRight(centre + (box.right() - centre) * piece.stretch);
    }
    return box;
}

void PaperBoard::draw(QPainter &painter) const
{
    for (const Piece &piece : m_pieces) {
        painter.setFont(piece.font);
        painter.setPen(piece.colour);
        const QFontMetricsF metrics(piece.font);
        if (piece.stretch == 1) {
            painter.drawText(piece.at + QPointF(0, metrics.ascent()), piece.text);
            continue;
        }
        const qreal centre = piece.at.x() + piece.middle;
        painter.save();
        painter.translate(centre, 0);
        painter.scale(piece.stretch, 1);
        painter.drawText(QPointF(-piece.middle, piece.at.y() + metrics.ascent()), piece.text);
        painter.restore();
    }
    if (!m_answerBox.isEmpty()) {
        QPen pen(QColor(96, 96, 96), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(m_answerBox, 12, 12);
    }
}
