// The board's layout: where its captions, fractions and answer stand, on the screen and on paper,
// measured once for each board and kept: kept for each thread, since a sheet's pages may be drawn
// on a worker thread while the window draws its board.
#include "boardlayout.h"

#include "face.h"
#include "ink.h"

#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

qsizetype signStart(const QString &caption, qsizetype bar)
{
    return bar > 0 && caption.at(bar - 1) == u'-' ? bar - 1 : bar;
}

qreal barLeft(const QFont &font, qreal centre)
{
    return std::round(centre - inkCentreOf(font, QString(FractionBar)));
}

qreal signLeft(Medium medium, const QFont &font, const QString &caption, qsizetype bar,
               qreal barLeft)
{
    const qsizetype start = signStart(caption, bar);
    const QString sign = caption.mid(start, bar - start);
    if (medium == Medium::Screen)
        return barLeft - QFontMetrics(font).horizontalAdvance(sign);
    return barLeft - QFontMetricsF(font).horizontalAdvance(sign);
}

qreal inkLeft(const QFont &font, const QString &caption, qreal centre)
{
    return std::round(centre - inkCentreOf(font, caption));
}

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

// What a drill measures again comes back within its question: a board has nine labels, a few of
// them with a caption of their own at each step, and the next question's numbers are new. Kept
// for more than that, the cache only grows with every question.
constexpr qsizetype KeptCaptions = 64;

QSize measuredCaptionSize(const QFont &font, const QString &caption, std::optional<qreal> barCentre,
                          std::optional<qreal> inkCentre)
{
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(caption);
    const qsizetype bar = barCentre ? caption.lastIndexOf(FractionBar) : -1;
    const qsizetype start = signStart(caption, bar);
    if (start >= 0)
        width =
            std::max(metrics.horizontalAdvance(caption.left(start)),
                     int(signLeft(Medium::Screen, font, caption, bar, barLeft(font, *barCentre))) +
                         metrics.horizontalAdvance(caption.mid(start)));
    else if (inkCentre)
        width = std::max(width, int(inkLeft(font, caption, *inkCentre)) + width);
    return QSize(width, metrics.height());
}

// Where a stacked fraction stands, in the pixels that its parts' ink centres were given in.
struct FractionPlace {
    qreal bar = 0; // the middle of the bar's ink, before any widening
    // The middle on which numerator and denominator are drawn; none: each stays where the board
    // puts it.
    std::optional<qreal> parts;
};

// Places a fraction whose numerator's ink is centred at numerator and whose denominator's ink is
// centred at denominator, its bar no further left than least.
FractionPlace placeFraction(qreal numerator, qreal denominator, qreal least)
{
    // The Lefts were laid out for another face's advances: the numerator, centred in its box, and
    // the denominator, from its Left, may stand apart by up to a character's width. The bar
    // stands midway between them.
    const qreal midway = (numerator + denominator) / 2;
    FractionPlace place{midway, std::nullopt};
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

// The least centre, from the caption's left, at which the last bar of a caption and its sign
// stand no nearer the characters before them than the caption running on would put them; 0 for
// a caption with no bar.
qreal leastBarCentre(const QFont &font, const QString &caption)
{
    const qsizetype bar = caption.lastIndexOf(FractionBar);
    if (bar < 0)
        return 0;
    const qsizetype start = signStart(caption, bar);
    // Where the pen stands after the characters before the sign, as they are drawn, and the
    // centre at which the sign stands there or right of it.
    const qreal pen = QFontMetricsF(font).horizontalAdvance(caption.left(start));
    const int sign = QFontMetrics(font).horizontalAdvance(caption.mid(start, bar - start));
    return std::ceil(pen + sign) + inkCentreOf(font, QString(FractionBar));
}

// How much paper widens a bar whose ink is barWidth wide, about its middle, for it to reach a
// little past the wider of its parts, widest: 1 where it does already.
qreal barStretch(qreal barWidth, qreal widest, int pixelSize)
{
    // "１２" is wider than the face's bar; a tenth of an em past it reads as a bar over it.
    const qreal wanted = widest + 0.1 * pixelSize;
    return barWidth > 0 && wanted > barWidth ? wanted / barWidth : 1;
}

// How far an answer whose ink begins at inkLeft moves right to keep gap clear of the ink before
// it, which ends at before: in whole pixels, no further than room.
qreal clearanceShift(qreal before, qreal inkLeft, qreal gap, qreal room)
{
    const qreal needed = std::ceil(before + gap - inkLeft);
    if (needed <= 0)
        return 0;
    return std::min(needed, std::max(room, 0.0));
}

// The box of a caption as a board's label draws it: its advance, reaching to the end of a bar
// whose ink is centred at barCentre or of a caption whose ink is centred at inkCentre, both from
// the label's left. Measured once for each font, caption and centres, and kept.
QSize captionSize(const QFont &font, const QString &caption, std::optional<qreal> barCentre,
                  std::optional<qreal> inkCentre)
{
    // Measuring shapes the caption anew each time; the board asks after the same few captions at
    // every step and every question (a prompt's steps, a bar placed again as either of its
    // fraction's parts changes).
    static thread_local QCache<CaptionKey, QSize> sizes(KeptCaptions);
    CaptionKey key{fontKey(font), caption, barCentre, inkCentre};
    if (const QSize *found = sizes.object(key))
        return *found;
    const QSize size = measuredCaptionSize(font, caption, barCentre, inkCentre);
    sizes.insert(std::move(key), new QSize(size));
    return size;
}

size_t hashOf(const SlotText &t, size_t seed)
{
    return qHashMulti(seed, t.caption, t.left, t.top, t.visible, t.fontPt, t.box.width(),
                      t.box.height());
}

size_t hashOf(const FractionText &f, size_t seed)
{
    return hashOf(f.denominator, hashOf(f.numerator, hashOf(f.line, seed)));
}

// Everything a board's layout is measured from: its slots, the medium, the whole face and the
// scale.
struct LayoutKey {
    BoardText text;
    BoardMedium medium;
    QString face; // the face's key, which names all of it
    bool operator==(const LayoutKey &) const = default;
};

size_t qHash(const LayoutKey &k, size_t seed = 0)
{
    for (const SlotText *t : {&k.text.prompt, &k.text.words, &k.text.number})
        seed = hashOf(*t, seed);
    return qHashMulti(hashOf(k.text.answer, hashOf(k.text.formula, seed)), int(k.medium.medium),
                      k.face, k.medium.scale, k.medium.width);
}

// What a slot's or a fraction's place is measured from: its text, the medium, the whole face and
// the scale.
template <typename Text> struct PlaceKey {
    Text text;
    Medium medium;
    QString face;
    qreal scale;
    bool operator==(const PlaceKey &) const = default;
};

template <typename Text> size_t qHash(const PlaceKey<Text> &k, size_t seed = 0)
{
    return qHashMulti(hashOf(k.text, seed), int(k.medium), k.face, k.scale);
}

// A slot or a fraction comes back at the steps of its question (the formula and the question
// number stay while the prompt is revealed and the answer shown), a few dozen places at most.
constexpr qsizetype KeptPlaces = 64;

// A drill's board changes at every step and seldom comes back: a handful is kept, for a board
// laid out again as it stands (a zoom and back, a page of a sheet drawn again).
constexpr qsizetype KeptLayouts = 8;

// The ink of a run of text drawn from at, its top at at's y, widened by stretch about the middle
// of its ink, middle from at.
QRectF runInk(const QFont &font, const QString &text, QPointF at, qreal stretch = 1,
              qreal middle = 0)
{
    if (text.isEmpty())
        return {};
    QRectF box = inkBoxOf(font, text).translated(at + QPointF(0, QFontMetricsF(font).ascent()));
    if (stretch != 1) {
        const qreal centre = at.x() + middle;
        box.setLeft(centre + (box.left() - centre) * stretch);
        box.setRight(centre + (box.right() - centre) * stretch);
    }
    return box;
}

class BoardLayout {
public:
    // face: the medium's face's key, made once for the whole board.
    BoardLayout(const BoardText &text, const BoardMedium &medium, const QString &face)
        : m_text(text), m_medium(medium), m_face(face)
    {}

    BoardPlaces places()
    {
        BoardPlaces p;
        p.number = kept<SlotPlace>(m_text.number, [this](const SlotText &t) { return slot(t); });
        p.words = kept<SlotPlace>(m_text.words, [this](const SlotText &t) { return slot(t); });
        p.prompt = kept<SlotPlace>(m_text.prompt, [this](const SlotText &t) { return slot(t); });
        p.formula = kept<FractionPlaces>(m_text.formula,
                                         [this](const FractionText &f) { return fraction(f); });
        p.answer = kept<FractionPlaces>(m_text.answer,
                                        [this](const FractionText &f) { return fraction(f); });
        p.answerShift = m_medium.medium == Medium::Screen ? screenShift(p) : paperShift(p);
        for (SlotPlace *part : {&p.answer.line, &p.answer.numerator, &p.answer.denominator}) {
            part->box.translate(p.answerShift, 0);
            part->ink.translate(p.answerShift, 0);
        }
        return p;
    }

private:
    // A slot or a fraction placed once for each medium, face and scale, and kept: a board's
    // change at a step is of one or two of its slots, the others are placed as they were.
    template <typename Place, typename Text, typename Measure>
    Place kept(const Text &text, Measure measure) const
    {
        static thread_local QCache<PlaceKey<Text>, Place> places(KeptPlaces);
        PlaceKey<Text> key{text, m_medium.medium, m_face, m_medium.scale};
        if (const Place *found = places.object(key))
            return *found;
        const Place place = measure(text);
        places.insert(std::move(key), new Place(place));
        return place;
    }

    QFont fontOf(const SlotText &t) const
    {
        QFont font = m_medium.face;
        font.setPixelSize(scaledPixelSizeOf(t.fontPt, m_medium.scale));
        return font;
    }

    // A slot placed at its Left and Top, at its own size or its caption's.
    SlotPlace slot(const SlotText &t, std::optional<qreal> inkCentre = std::nullopt) const
    {
        SlotPlace p;
        p.font = fontOf(t);
        const QPoint at(qRound(t.left * m_medium.scale), qRound(t.top * m_medium.scale));
        const QSize size = t.box.isEmpty() ? captionSize(p.font, t.caption, std::nullopt, inkCentre)
                                           : t.box * m_medium.scale;
        p.box = QRect(at, size);
        p.inkCentre = inkCentre;
        // The screen draws from a whole pixel, paper where the ink centres exactly.
        if (inkCentre)
            p.captionLeft = paper() ? *inkCentre - inkCentreOf(p.font, t.caption)
                                    : inkLeft(p.font, t.caption, *inkCentre);
        if (paper())
            p.ink = runInk(p.font, t.caption, at + QPointF(p.captionLeft, 0));
        return p;
    }

    // A numerator, its caption in the middle of its box unless it stands on its bar.
    SlotPlace numerator(const SlotText &t, std::optional<qreal> inkCentre) const
    {
        SlotPlace p = slot(t, inkCentre);
        if (!inkCentre) {
            p.captionLeft = std::round(p.box.width() / 2.0 - inkCentreOf(p.font, t.caption));
            if (paper())
                p.ink = runInk(p.font, t.caption, p.box.topLeft() + QPointF(p.captionLeft, 0));
        }
        return p;
    }

    FractionPlaces fraction(const FractionText &f) const
    {
        FractionPlaces p;
        p.line = slot(f.line);
        p.numerator = numerator(f.numerator, std::nullopt);
        p.denominator = slot(f.denominator);
        if (!f.line.caption.contains(FractionBar) || !f.numerator.shows() || !f.denominator.shows())
            return p;
        const QRect over = p.numerator.box;
        const qreal lineLeft = p.line.box.left();
        // A bar widened about its middle stands as much further right as it grows to its left,
        // where its sign would otherwise run into the characters before it.
        const qreal stretch = paper() ? widening(f, p) : 1;
        const FractionPlace place = placeFraction(
            over.left() + over.width() / 2.0,
            p.denominator.box.left() + inkCentreOf(p.denominator.font, f.denominator.caption),
            lineLeft + leastBarCentre(p.line.font, f.line.caption) + grownBy(p.line.font, stretch));
        const auto in = [&](const SlotPlace &s) {
            return place.parts ? std::optional<qreal>(*place.parts - s.box.left()) : std::nullopt;
        };
        p.numerator = numerator(f.numerator, in(p.numerator));
        p.denominator = slot(f.denominator, in(p.denominator));
        p.line.barCentre = place.bar - lineLeft;
        p.line.box.setSize(
            captionSize(p.line.font, f.line.caption, p.line.barCentre, std::nullopt));
        p.bar = bar(f, p, stretch);
        return p;
    }

    // How much paper widens a fraction's bar for it to reach a little past the wider of its
    // parts ("１２" is wider than the face's bar).
    static qreal widening(const FractionText &f, const FractionPlaces &p)
    {
        const qreal barWidth = inkBoxOf(p.line.font, QString(FractionBar)).width();
        const qreal widest = std::max(inkBoxOf(p.numerator.font, f.numerator.caption).width(),
                                      inkBoxOf(p.denominator.font, f.denominator.caption).width());
        return barStretch(barWidth, widest, p.line.font.pixelSize());
    }

    // How far a bar widened by stretch about its middle grows at either end.
    static qreal grownBy(const QFont &font, qreal stretch)
    {
        return stretch == 1 ? 0 : (stretch - 1) * inkBoxOf(font, QString(FractionBar)).width() / 2;
    }

    BarPlace bar(const FractionText &f, FractionPlaces &p, qreal stretch) const
    {
        const QFont &font = p.line.font;
        const QString &caption = f.line.caption;
        BarPlace b;
        b.bar = caption.lastIndexOf(FractionBar);
        b.sign = signStart(caption, b.bar);
        b.barLeft = barLeft(font, *p.line.barCentre);
        b.signLeft = signLeft(m_medium.medium, font, caption, b.bar, b.barLeft);
        const qreal barInk = inkCentreOf(font, QString(FractionBar));
        b.middle = b.barLeft + barInk;
        b.afterLeft = b.barLeft + QFontMetricsF(font).horizontalAdvance(FractionBar);
        if (!paper())
            return b;
        // Paper's bar, widened about its own middle, keeps its parts on it, its sign at its left
        // end and what follows it at its right.
        b.stretch = stretch;
        const qreal grown = grownBy(font, stretch);
        b.signLeft -= grown;
        b.afterLeft += grown;
        const QPointF at = p.line.box.topLeft();
        QRectF ink = runInk(font, caption.left(b.sign), at);
        ink |= runInk(font, caption.mid(b.sign, b.bar - b.sign), at + QPointF(b.signLeft, 0));
        ink |= runInk(font, QString(FractionBar), at + QPointF(b.barLeft, 0), b.stretch, barInk);
        ink |= runInk(font, caption.mid(b.bar + 1), at + QPointF(b.afterLeft, 0));
        p.line.ink = ink;
        return b;
    }

    bool paper() const { return m_medium.medium == Medium::Paper; }

    // The screen's answer keeps clear of the prompt's ink, as far as the area leaves its labels
    // room.
    int screenShift(const BoardPlaces &p) const
    {
        // The Lefts were laid out for another face, in which the longest prompts ("χ = -１６ の
        // とき ・・・") ended short of the answer. In this one their last dot reaches the answer's
        // Left, and the answer's label, drawn over the prompt's, would hide it: the answer stands
        // right of it instead, half its em clear, as far as the board has room.
        const SlotText &prompt = m_text.prompt;
        const SlotText &answer = m_text.answer.line;
        // The answer is blank while its prompt is revealed, a dot at a time.
        if (!prompt.shows() || !answer.shows())
            return 0;
        const QRectF promptInk = inkBoxOf(p.prompt.font, prompt.caption);
        const QRectF answerInk = inkBoxOf(p.answer.line.font, answer.caption);
        int room = m_medium.width;
        for (const auto &[text, place] :
             {std::pair(&m_text.answer.line, &p.answer.line),
              std::pair(&m_text.answer.numerator, &p.answer.numerator),
              std::pair(&m_text.answer.denominator, &p.answer.denominator)})
            if (text->visible)
                room = std::min(room, m_medium.width - place->box.right() - 1);
        return int(clearanceShift(p.prompt.box.left() + promptInk.right(),
                                  p.answer.line.box.left() + answerInk.left(),
                                  AnswerGap * p.answer.line.font.pixelSize(), room));
    }

    // Paper's answer keeps clear of all the ink before it on the rows it takes, as far as the
    // medium's width.
    int paperShift(const BoardPlaces &p) const
    {
        QRectF ink;
        for (const auto &[text, place] :
             {std::pair(&m_text.answer.line, &p.answer.line),
              std::pair(&m_text.answer.numerator, &p.answer.numerator),
              std::pair(&m_text.answer.denominator, &p.answer.denominator)})
            if (text->shows() && (text == &m_text.answer.line || m_text.answer.line.shows()))
                ink |= place->ink;
        if (ink.isEmpty())
            return 0;
        qreal before = -1;
        for (const auto &[text, place] :
             {std::pair(&m_text.number, &p.number), std::pair(&m_text.words, &p.words),
              std::pair(&m_text.prompt, &p.prompt),
              std::pair(&m_text.formula.line, &p.formula.line),
              std::pair(&m_text.formula.numerator, &p.formula.numerator),
              std::pair(&m_text.formula.denominator, &p.formula.denominator)}) {
            const QRectF &other = place->ink;
            if (text->shows() &&
                (m_text.formula.line.shows() || text == &m_text.number || text == &m_text.words ||
                 text == &m_text.prompt) &&
                other.left() < ink.left() && other.top() < ink.bottom() &&
                other.bottom() > ink.top())
                before = std::max(before, other.right());
        }
        if (before < 0)
            return 0;
        return int(clearanceShift(before, ink.left(), AnswerGap * p.answer.line.font.pixelSize(),
                                  std::floor(m_medium.width - ink.right())));
    }

    const BoardText &m_text;
    const BoardMedium &m_medium;
    const QString &m_face;
};

} // namespace

BoardPlaces layOutBoard(const BoardText &text, const BoardMedium &medium)
{
    // Measuring shapes the captions anew: a board laid out again as it stands is not measured
    // again, and one that differs from it in a slot or two measures only those.
    static thread_local QCache<LayoutKey, BoardPlaces> layouts(KeptLayouts);
    LayoutKey key{text, medium, fontKey(medium.face)};
    if (const BoardPlaces *found = layouts.object(key))
        return *found;
    auto *places = new BoardPlaces(BoardLayout(text, medium, key.face).places());
    layouts.insert(std::move(key), places);
    return *places;
}
