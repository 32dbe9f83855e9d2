// Where the eye finds the middle of a caption's glyphs, and the box they cover, kept for each
// thread that measures; the keys of the fonts they are measured in.
#include "ink.h"

#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

// A measure is the font's and the caption's alone: the whole font, by its key (family, size,
// weight, stretch and the rest), and the text. A zoomed board's fonts are fonts of other sizes.
using MeasureKey = QPair<QString, QString>;

MeasureKey measureKey(const QFont &font, const QString &text)
{
    return MeasureKey(fontKey(font), text);
}

// The board measures a few dozen captions a question, each again at the question's later steps;
// the next question's numbers are new, and measures kept longer only grow with every question.
constexpr qsizetype KeptMeasures = 128;

qreal measuredInkCentre(const QFont &font, const QString &text)
{
    // The middle of what the eye takes for the glyphs: the columns that some pixel covers by
    // three quarters or more, as the raster engine draws them at a whole pixel.
    const QFontMetrics metrics(font);
    const int pad = metrics.height();
    // Drawn in full colour and read by its alpha, the coverage that an alpha mask would hold to
    // the value. The raster engine fills a mask by its general path, which splits the many spans
    // of a large glyph over a pool of threads that it starts for them.
    QImage glyphs(metrics.horizontalAdvance(text) + 2 * pad, metrics.height(),
                  QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(pad, 0, glyphs.width(), glyphs.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    // The leftmost and rightmost covered columns of each row: the large captions' pictures are
    // tens of thousands of pixels, read as the window is built.
    const auto covered = [](QRgb pixel) { return qAlpha(pixel) >= 192; };
    const int width = glyphs.width();
    int first = width, last = -1;
    for (int y = 0; y < glyphs.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(glyphs.constScanLine(y));
        const QRgb *end = row + width;
        const QRgb *left = std::find_if(row, end, covered);
        if (left == end)
            continue;
        const auto right = std::find_if(std::make_reverse_iterator(end),
                                        std::make_reverse_iterator(left), covered);
        first = std::min(first, int(left - row));
        last = std::max(last, int(right.base() - row) - 1);
    }
    return last < 0 ? metrics.horizontalAdvance(text) / 2.0 : (first + last) / 2.0 - pad;
}

QRectF measuredInkBox(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    return metrics.tightBoundingRect(text.trimmed())
        .translated(metrics.horizontalAdvance(text.left(first)), 0);
}

// The measure kept for font and text, measured by measure where none is.
template <typename T, typename Measure>
T kept(QCache<MeasureKey, T> &cache, const QFont &font, const QString &text, Measure measure)
{
    const MeasureKey key = measureKey(font, text);
    if (const T *found = cache.object(key))
        return *found;
    const T value = measure(font, text);
    cache.insert(key, new T(value));
    return value;
}

} // namespace

QString fontKey(const QFont &font)
{
    // A board is drawn in a font a slot size, and a sheet's in a few more: a font equal to one
    // kept, as each slot's is from one step to the next, has its key.
    static thread_local std::array<std::pair<QFont, QString>, 8> kept;
    static thread_local std::size_t next = 0;
    for (const auto &[known, key] : kept)
        if (!key.isEmpty() && known == font)
            return key;
    auto &slot = kept[next];
    next = (next + 1) % kept.size();
    slot = {font, font.key()};
    return slot.second;
}

qreal inkCentreOf(const QFont &font, const QString &text)
{
    // Each caption is drawn once: the board asks after the same few at every step.
    static thread_local QCache<MeasureKey, qreal> centres(KeptMeasures);
    return kept(centres, font, text, measuredInkCentre);
}

QRectF inkBoxOf(const QFont &font, const QString &text)
{
    // Shaping a caption for its tight box is most of what placing the board costs.
    static thread_local QCache<MeasureKey, QRectF> boxes(KeptMeasures);
    return kept(boxes, font, text, measuredInkBox);
}
