// The rules by which the board's captions stand, one set for the screen and for paper: the
// board's size, the numerator's box, where a fraction's bar and its sign stand, and how far an
// answer keeps clear of the prompt's ink.
#pragma once

#include "core/fractionbar.h"

#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// The board's size in its pixels at 1x: the window's board and the box each question takes on
// paper.
inline constexpr QSizeF BoardSize{1073, 385};
// The width of a numerator's box on the board: its ink stands in the middle of it.
inline constexpr qreal NumeratorBox = 161;
// How far an answer keeps from the prompt's ink, in ems of the answer: far more than the prompt's
// dots stand apart, so that it does not read as the next of them.
inline constexpr qreal AnswerGap = 0.5;

// How the medium a board is drawn on stands a fraction's parts.
enum class Medium {
    // The screen keeps the numerator in its box and the denominator at its Left where the two
    // stand within a few pixels of each other, and a fraction right of the characters before it.
    Screen,
    // Paper stands both parts on the bar, midway between where the board puts them, and widens
    // the bar over a part wider than it.
    Paper,
};

// Where a stacked fraction stands, in the pixels that its parts' ink centres were given in.
struct FractionPlace {
    qreal bar = 0; // the middle of the bar's ink, before any widening
    // The middle on which numerator and denominator are drawn; none: each stays where the board
    // puts it.
    std::optional<qreal> parts;
};

// Places a fraction whose numerator's ink is centred at numerator and whose denominator's ink is
// centred at denominator; on the screen, the bar stands no further left than least.
FractionPlace PlaceFraction(Medium medium, qreal numerator, qreal denominator, qreal least = 0);

// Where the part of a caption that moves with its bar at index bar begins: at the fraction's
// sign, a minus before the bar, if it has one.
qsizetype SignStart(const QString &caption, qsizetype bar);

// The least centre, from the caption's left, at which the last bar of a caption and its sign
// stand no nearer the characters before them than the caption running on would put them; 0 for
// a caption with no bar.
qreal LeastBarCentre(const QFont &font, const QString &caption);

// Where the bar's glyph is drawn from for its ink to be centred at centre.
qreal BarLeft(const QFont &font, qreal centre);

// Where the sign before the bar at index bar, drawn from barLeft, begins: the screen takes its
// advance in whole pixels, paper as it is.
qreal SignLeft(Medium medium, const QFont &font, const QString &caption, qsizetype bar,
               qreal barLeft);

// How much paper widens a bar whose ink is barWidth wide, about its middle, for it to reach a
// little past the wider of its parts, widest: 1 where it does already.
qreal BarStretch(qreal barWidth, qreal widest, int pixelSize);

// How far an answer whose ink begins at inkLeft moves right to keep gap clear of the ink before
// it, which ends at before: in whole pixels, no further than room.
qreal ClearanceShift(qreal before, qreal inkLeft, qreal gap, qreal room);

// The box of a caption as a board's label draws it: its advance, reaching to the end of a bar
// whose ink is centred at barCentre or of a caption whose ink is centred at inkCentre, both from
// the label's left. Measured once for each font, caption and centres, and kept.
QSize CaptionSize(const QFont &font, const QString &caption, std::optional<qreal> barCentre,
                  std::optional<qreal> inkCentre);

// Where a caption whose ink is centred at centre is drawn from.
qreal InkLeft(const QFont &font, const QString &caption, qreal centre);
