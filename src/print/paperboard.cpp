// The board on paper: the captions at the drill's Lefts and Tops in the board's face, and each
// stacked fraction's numerator and denominator centred on its bar.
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
// The box to write the answer in: in the board's right part, clear of the prompt's ink, down to
// the board's foot.
constexpr qreal AnswerLeft = 440;
constexpr qreal AnswerTop = 178;
constexpr qreal AnswerRight = BoardSize.width() - 16;

bool shows(const BoardPicture &picture, Slot slot)
{
    const SlotState &s = picture[std::size_t(slot)];
    return s.visible && !s.caption.trimmed().isEmpty();
}

} // namespace

PaperBoard::PaperBoard(const BoardPicture &picture, bool withAnswer)
{
    addSlot(picture, Slot::Label9, Ink);
    addSlot(picture, Slot::Label8, Ink);
    addSlot(picture, Slot::Label3, Ink);
    addFraction(picture, Slot::Label2_0, Slot::Label2_1, Slot::Label2_2, Ink);
    if (withAnswer) {
        const std::size_t pieces = m_pieces.size();
        const std::size_t fractions = m_fractions.size();
        addFraction(picture, Slot::Label4_0, Slot::Label4_1, Slot::Label4_2, AnswerInk);
        keepClearOfPrompt(pieces, fractions);
        return;
    }
    // The prompt's own ink keeps clear of the box.
    qreal left = AnswerLeft;
    for (const Piece &piece : m_pieces) {
        const QRectF ink = inkBox(piece);
        if (ink.bottom() > AnswerTop)
            left = std::max(left, ink.right() + 40);
    }
    m_answerBox = QRectF(QPointF(left, AnswerTop), QPointF(AnswerRight, BoardSize.height() - 8));
}

void PaperBoard::addSlot(const BoardPicture &picture, Slot slot, QColor colour)
{
    if (!shows(picture, slot))
        return;
    const SlotState &s = picture[std::size_t(slot)];
    m_pieces.push_back({s.caption, Face(s.fontPt), colour, QPointF(s.left, s.top)});
}

void PaperBoard::addFraction(const BoardPicture &picture, Slot line, Slot numerator,
                             Slot denominator, QColor colour)
{
    if (!shows(picture, line))
        return;
    const SlotState &l = picture[std::size_t(line)];
    const QFont font = Face(l.fontPt);
    const qsizetype bar = l.caption.lastIndexOf(FractionBar);
    const bool stacked = bar >= 0 && shows(picture, numerator) && shows(picture, denominator);
    if (!stacked) {
        m_pieces.push_back({l.caption, font, colour, QPointF(l.left, l.top)});
        // A fraction's part without its bar stands where the board puts it.
        if (shows(picture, numerator)) {
            const SlotState &n = picture[std::size_t(numerator)];
            const QFont f = Face(n.fontPt);
            m_pieces.push_back(
                {n.caption, f, colour,
                 QPointF(n.left + std::round(NumeratorBox / 2 - InkCentre(f, n.caption)), n.top)});
        }
        addSlot(picture, denominator, colour);
        return;
    }
    const SlotState &n = picture[std::size_t(numerator)];
    const SlotState &d = picture[std::size_t(denominator)];
    const QFont numeratorFont = Face(n.fontPt);
    const QFont denominatorFont = Face(d.fontPt);
    // The bar stands where the window stands it, midway between the numerator's ink (in the
    // middle of its box) and the denominator's (from its Left); the face's advances are not
    // those the Lefts were laid out for. A minus before the bar is the fraction's sign and goes
    // with it.
    const FractionPlace place = PlaceFraction(Medium::Paper, n.left + NumeratorBox / 2,
                                              d.left + InkCentre(denominatorFont, d.caption));
    const qreal barInk = InkCentre(font, QString(FractionBar));
    const qreal barLeft = l.left + BarLeft(font, place.bar - l.left);
    const qsizetype moved = SignStart(l.caption, bar);
    const QFontMetricsF metrics(font);
    const qreal movedLeft = SignLeft(Medium::Paper, font, l.caption, bar, barLeft);
    // On paper both stand centred on the bar itself, as a fraction is set in print, and the bar
    // reaches a little past the wider of them ("１２" is wider than the face's bar): it grows to
    // the right, from where its ink begins, and what follows it moves on as far.
    const qreal widest = std::max(inkBox({n.caption, numeratorFont, colour, {}}).width(),
                                  inkBox({d.caption, denominatorFont, colour, {}}).width());
    Piece alone{QString(FractionBar), font, colour, QPointF(barLeft, l.top), 1, barInk};
    const qreal barWidth = inkBox(alone).width();
    alone.stretch = BarStretch(barWidth, widest, font.pixelSize());
    const qreal grown = (alone.stretch - 1) * barWidth / 2;
    alone.at.rx() += grown;
    const qreal middle = alone.at.x() + barInk;
    const Piece over{n.caption, numeratorFont, colour,
                     QPointF(middle - InkCentre(numeratorFont, n.caption), n.top)};
    const Piece under{d.caption, denominatorFont, colour,
                      QPointF(middle - InkCentre(denominatorFont, d.caption), d.top)};
    if (moved > 0)
        m_pieces.push_back({l.caption.left(moved), font, colour, QPointF(l.left, l.top)});
    if (moved < bar)
        m_pieces.push_back(
            {l.caption.mid(moved, bar - moved), font, colour, QPointF(movedLeft, l.top)});
    m_pieces.push_back(alone);
    const QString after = l.caption.mid(bar + 1);
    if (!after.isEmpty())
        m_pieces.push_back(
            {after, font, colour,
             QPointF(barLeft + metrics.horizontalAdvance(FractionBar) + 2 * grown, l.top)});
    m_pieces.push_back(over);
    m_pieces.push_back(under);
    m_fractions.push_back({inkBox(over), inkBox(alone), inkBox(under),
                           over.at.x() + InkCentre(numeratorFont, n.caption), middle,
                           under.at.x() + InkCentre(denominatorFont, d.caption)});
}

void PaperBoard::keepClearOfPrompt(std::size_t answer, std::size_t fractions)
{
    if (answer >= m_pieces.size())
        return;
    QRectF ink;
    for (std::size_t i = answer; i < m_pieces.size(); ++i)
        ink |= inkBox(m_pieces[i]);
    // The ink before the answer on the rows it takes: the prompt's, whose glyphs in this face
    // may reach to the answer's Left ("χ = -１６ のとき ・・・").
    qreal before = -1;
    for (std::size_t i = 0; i < answer; ++i) {
        const QRectF other = inkBox(m_pieces[i]);
        if (other.left() < ink.left() && other.top() < ink.bottom() && other.bottom() > ink.top())
            before = std::max(before, other.right());
    }
    if (before < 0)
        return;
    // It moves right, as far as the board's right part leaves it room.
    const qreal shift =
        ClearanceShift(before, ink.left(), AnswerGap * m_pieces[answer].font.pixelSize(),
                       std::floor(AnswerRight - ink.right()));
    for (std::size_t i = answer; i < m_pieces.size(); ++i)
        m_pieces[i].at.rx() += shift;
    for (std::size_t i = fractions; i < m_fractions.size(); ++i) {
        m_fractions[i].numerator.translate(shift, 0);
        m_fractions[i].bar.translate(shift, 0);
        m_fractions[i].denominator.translate(shift, 0);
        m_fractions[i].numeratorCentre += shift;
        m_fractions[i].barCentre += shift;
        m_fractions[i].denominatorCentre += shift;
    }
}

QRectF PaperBoard::inkBox(const Piece &piece) const
{
    QRectF box = InkBox(piece.font, piece.text)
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
