// One question's board as it is drawn on paper, in the board's own pixels.
#pragma once

#include "sheetquestions.h"
#include "typeset/boardlayout.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

class PaperBoard {
public:
    // The box that each question takes on paper, in board pixels.
    static constexpr QSizeF Size = BoardSize;
    // Where that box stands in the board: from the prompt's Left, as the board's own size. Nothing
    // on paper stands left of the prompts (the question's number is written on the frame), so the
    // answer box reaches as far past the window's board at the right.
    static constexpr QRectF Area{32, 0, Size.width(), Size.height()};

    // A question as the question sheet shows it (its answer left out, a box to write it in), or
    // as the answer sheet does (the answer in its place on the board).
    PaperBoard(const BoardPicture &picture, bool withAnswer);

    // Draws the board from (0, 0) in board pixels.
    void draw(QPainter &painter) const;

    // The box the pupil writes the answer in, in board pixels: empty on the answer sheet.
    QRectF answerBox() const { return m_answerBox; }

    // Where the ink of each part of a stacked fraction lies, in board pixels, and the middle of
    // each part's ink as the eye finds it (inkCentreOf()).
    struct Fraction {
        QRectF numerator;
        QRectF bar;
        QRectF denominator;
        qreal numeratorCentre = 0;
        qreal barCentre = 0;
        qreal denominatorCentre = 0;
    };
    const std::vector<Fraction> &fractions() const { return m_fractions; }

private:
    // A run of text drawn from its left, its top at the slot's Top; a bar is stretched about the
    // middle of its ink.
    struct Piece {
        QString text;
        QFont font;
        QColor colour;
        QPointF at;
        qreal stretch = 1;
        qreal middle = 0; // of the ink, from at
    };
    void addSlot(const SlotText &text, const SlotPlace &place, QColor colour);
    void addFraction(const FractionText &text, const FractionPlaces &places, QColor colour);
    QRectF inkBox(const Piece &piece) const;

    std::vector<Piece> m_pieces;
    std::vector<Fraction> m_fractions;
    QRectF m_answerBox;
};
