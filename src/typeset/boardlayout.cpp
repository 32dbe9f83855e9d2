// Where the board's fractions and answer stand, on the screen and on paper.
#include "boardlayout.h"

#include "ink.h"

#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// How far apart, in pixels, a fraction's numerator and denominator may stand and still be seen on
// one centre.
constexpr qreal OneCentre = 4;

// What a caption's box is measured from: the whole font, by its key, the caption and where its
// bar or its ink is to stand.
struct CaptionKey {
    QString font;
    QString caption;
    std::optional<qreal> barCentre;
    std::optional<qreal> inkCentre;
    bool operator==(const CaptionKey &) const = default;
};

size_t qHash(const CaptionKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.caption, key.barCentre.value_or(-1e9),
                      key.inkCentre.value_or(-1e9));
}

// A board has nine labels, a few of them with a caption of their own at each step; a drill's
// captions at the sizes of two or three zooms stay well within this many.
constexpr qsizetype KeptCaptions = 256;

QSize measuredCaptionSize(const QFont &font, const QString &caption, std::optional<qreal> barCentre,
                          std::optional<qreal> inkCentre)
{
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(caption);
    const qsizetype bar = barCentre ? caption.lastIndexOf(FractionBar) : -1;
    const qsizetype start = SignStart(caption, bar);
    if (start >= 0)
        width =
            std::max(metrics.horizontalAdvance(caption.left(start)),
                     int(SignLeft(Medium::Screen, font, caption, bar, BarLeft(font, *barCentre))) +
                         metrics.horizontalAdvance(caption.mid(start)));
    else if (inkCentre)
        width = std::max(width, int(InkLeft(font, caption, *inkCentre)) + width);
    return QSize(width, metrics.height());
}

} // namespace

FractionPlace PlaceFraction(Medium medium, qreal numerator, qreal denominator, qreal least)
{
    // The Lefts were laid out for another face's advances: the numerator, centred in its box, and
    // the denominator, from its Left, may stand apart by up to a character's width. The bar
    // stands midway between them.
    const qreal midway = (numerator + denominator) / 2;
    FractionPlace place{midway, std::nullopt};
    if (medium == Medium::Paper) {
        // On paper both stand centred on the bar itself, as a fraction is set in print.
        place.parts = midway;
        return place;
    }
    // Where they stand within a few pixels of each other, the eye sees one centre. Further apart,
    // bar, numerator and denominator are drawn on one centre: midway, or the denominator's own
    // where it stands right of the numerator, as its glyphs are only ever drawn to the right of
    // its Left, never out of its label.
    if (std::abs(numerator - denominator) >= OneCentre)
        place.bar = *(place.parts = std::max(midway, denominator));
    // The characters before the fraction are wider in this face too: where the fraction's sign
    // would run into them (" ｙ = -－" drew its minus over its ＝), the fraction stands right of
    // them, all three on the one centre.
    if (place.bar < least)
        place.bar = *(place.parts = least);
    return place;
}

qsizetype SignStart(const QString &caption, qsizetype bar)
{
    return bar > 0 && caption.at(bar - 1) == u'-' ? bar - 1 : bar;
}

qreal LeastBarCentre(const QFont &font, const QString &caption)
{
    const qsizetype bar = caption.lastIndexOf(FractionBar);
    if (bar < 0)
        return 0;
    const qsizetype start = SignStart(caption, bar);
    // Where the pen stands after the characters before the sign, as they are drawn, and the
    // centre at which the sign stands there or right of it.
    const qreal pen = QFontMetricsF(font).horizontalAdvance(caption.left(start));
    const int sign = QFontMetrics(font).horizontalAdvance(caption.mid(start, bar - start));
    return std::ceil(pen + sign) + InkCentre(font, QString(FractionBar));
}

qreal BarLeft(const QFont &font, qreal centre)
{
    return std::round(centre - InkCentre(font, QString(FractionBar)));
}

qreal SignLeft(Medium medium, const QFont &font, const QString &caption, qsizetype bar,
               qreal barLeft)
{
    const qsizetype start = SignStart(caption, bar);
    const QString sign = caption.mid(start, bar - start);
    if (medium == Medium::Screen)
        return barLeft - QFontMetrics(font).horizontalAdvance(sign);
    return barLeft - QFontMetricsF(font).horizontalAdvance(sign);
}

qreal BarStretch(qreal barWidth, qreal widest, int pixelSize)
{
    // "１２" is wider than the face's bar; a tenth of an em past it reads as a bar over it.
    const qreal wanted = widest + 0.1 * pixelSize;
    return barWidth > 0 && wanted > barWidth ? wanted / barWidth : 1;
}

qreal ClearanceShift(qreal before, qreal inkLeft, qreal gap, qreal room)
{
    const qreal needed = std::ceil(before + gap - inkLeft);
    if (needed <= 0)
        return 0;
    return std::min(needed, std::max(room, 0.0));
}

QSize CaptionSize(const QFont &font, const QString &caption, std::optional<qreal> barCentre,
                  std::optional<qreal> inkCentre)
{
    // Measuring shapes the caption anew each time; the board asks after the same few captions at
    // every step and every question (a prompt's steps, a bar placed again as either of its
    // fraction's parts changes).
    static QCache<CaptionKey, QSize> sizes(KeptCaptions);
    CaptionKey key{font.key(), caption, barCentre, inkCentre};
    if (const QSize *found = sizes.object(key))
        return *found;
    const QSize size = measuredCaptionSize(font, caption, barCentre, inkCentre);
    sizes.insert(std::move(key), new QSize(size));
    return size;
}

qreal InkLeft(const QFont &font, const QString &caption, qreal centre)
{
    return std::round(centre - InkCentre(font, caption));
}
