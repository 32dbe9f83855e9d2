// The board's layout, one for the screen and for paper: from what the drill wrote into the board's
// slots, the face and a scale, where every caption, fraction bar, sign and part stands, the answer
// clear of the prompt's ink; the board's size and the numerator's box; and the few rules the
// screen's labels draw their bar and parts by.
#pragma once

#include "core/fractionbar.h"

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// The board's size in its pixels at 1x: the window's board and the box each question takes on
// paper.
inline constexpr QSizeF BoardSize{1073, 385};
// The width of a numerator's box on the board: its ink stands in the middle of it.
inline constexpr qreal NumeratorBox = 161;
// The box a numerator keeps, on the board at 1x.
inline constexpr QSize NumeratorSize{int(NumeratorBox), 97};
// How far an answer keeps from the prompt's ink, in ems of the answer: far more than the prompt's
// dots stand apart, so that it does not read as the next of them.
inline constexpr qreal AnswerGap = 0.5;

// What the medium a board is drawn on does otherwise. Both stand every fraction's parts on the
// same centres.
enum class Medium {
    // The screen's labels draw from whole pixels: a fraction's sign a whole pixel's advance before
    // its bar, a part on its bar from the pixel nearest its centre.
    Screen,
    // Paper draws at the exact advances and centres, and widens the bar, about its middle, over a
    // part wider than it; the fraction then stands as much further right as the bar grows at its
    // left, where its sign would otherwise run into the characters before it.
    Paper,
};

// Where the part of a caption that moves with its bar at index bar begins: at the fraction's
// sign, a minus before the bar, if it has one.
qsizetype signStart(const QString &caption, qsizetype bar);

// Where the bar's glyph is drawn from for its ink to be centred at centre.
qreal barLeft(const QFont &font, qreal centre);

// Where the sign before the bar at index bar, drawn from barLeft, begins: the screen takes its
// advance in whole pixels, paper as it is.
qreal signLeft(Medium medium, const QFont &font, const QString &caption, qsizetype bar,
               qreal barLeft);

// Where a caption whose ink is centred at centre is drawn from.
qreal inkLeft(const QFont &font, const QString &caption, qreal centre);

// What the drill wrote into one of the board's slots.
struct SlotText {
    QString caption;
    qreal left = 0; // board pixels at 1x
    qreal top = 0;
    bool visible = true;
    qreal fontPt = 0;
    // The box the slot keeps, in board pixels at 1x; empty: it takes its caption's size.
    QSize box;
    bool operator==(const SlotText &) const = default;
    // Whether any of its caption shows.
    bool shows() const { return visible && !caption.trimmed().isEmpty(); }
};

// A line that may end in a fraction's bar, and the fraction's numerator and denominator.
struct FractionText {
    SlotText line;
    SlotText numerator; // its caption centred in its box
    SlotText denominator;
    bool operator==(const FractionText &) const = default;
};

// A board's slots: the formula and the answer, each a line with its fraction, the prompt, the
// words after the formula and the question number.
struct BoardText {
    FractionText formula;
    FractionText answer;
    SlotText prompt;
    SlotText words;
    SlotText number;
    bool operator==(const BoardText &) const = default;
};

// What a board is laid out for: the medium, the face (its family and style; the sizes are the
// slots'), the scale of the board's pixels, and how far right, at that scale, the answer may
// reach: the width of the area the screen's labels stand in, the right of paper's answer box.
struct BoardMedium {
    Medium medium = Medium::Screen;
    QFont face;
    qreal scale = 1;
    int width = int(BoardSize.width());
    bool operator==(const BoardMedium &) const = default;
};

// Where a slot's caption stands, in pixels of the scale from the board's top left.
struct SlotPlace {
    QRect box;  // where its label stands, and its size
    QFont font; // its caption's, at the scale
    // The middle of the bar's ink, from the box's left, for a line whose fraction stands on it;
    // none: the caption is drawn as it runs.
    std::optional<qreal> barCentre;
    // The middle of the caption's ink, from the box's left, for a numerator or denominator that
    // stands on its bar; none: where the box puts it.
    std::optional<qreal> inkCentre;
    // Where the caption is drawn from, from the box's left: where its ink stands on its centre,
    // or in the middle of a box that centres it.
    qreal captionLeft = 0;
    // On paper, the box of its ink as drawn.
    QRectF ink;
};

// The bar of a line whose fraction stands on it, in pixels from the line's left.
struct BarPlace {
    qsizetype sign = 0;  // the index in the caption of the part that moves with the bar
    qsizetype bar = 0;   // of the bar itself
    qreal signLeft = 0;  // where that part is drawn from
    qreal barLeft = 0;   // where the bar's glyph is drawn from, before any widening
    qreal middle = 0;    // the middle of the bar's ink
    qreal stretch = 1;   // how much it is widened about its middle
    qreal afterLeft = 0; // where what follows the bar is drawn from
};

struct FractionPlaces {
    SlotPlace line;
    SlotPlace numerator;
    SlotPlace denominator;
    std::optional<BarPlace> bar; // none: the line's caption runs on unbroken
};

// The positioned pieces of a whole board.
struct BoardPlaces {
    FractionPlaces formula;
    FractionPlaces answer; // moved right by answerShift
    SlotPlace prompt;
    SlotPlace words;
    SlotPlace number;
    int answerShift = 0; // how far the answer stands right of its Left, to keep clear of the prompt
};

// Lays a board out: every slot's box, each fraction's bar and parts on one centre, and the
// answer clear of the prompt's ink. Measured once for each board and medium, and kept.
BoardPlaces layOutBoard(const BoardText &text, const BoardMedium &medium);
