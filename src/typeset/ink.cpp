// Where the eye finds the middle of a caption's glyphs.
#include "ink.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>

qreal InkCentre(const QFont &font, const QString &text)
{
    // The middle of what the eye takes for the glyphs: the columns that some pixel covers by
    // three quarters or more, as the raster engine draws them at a whole pixel. Few captions
    // stand over or under a bar, so each is drawn once.
    static QHash<QPair<int, QString>, qreal> known;
    const QPair key(font.pixelSize(), text);
    if (const auto found = known.constFind(key); found != known.cend())
        return found.value();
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
    const qreal centre =
        last < 0 ? metrics.horizontalAdvance(text) / 2.0 : (first + last) / 2.0 - pad;
    known.insert(key, centre);
    return centre;
}

QRectF InkBox(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    return metrics.tightBoundingRect(text.trimmed())
        .translated(metrics.horizontalAdvance(text.left(first)), 0);
}
