// Board labels and their fraction bars.
#include "boardlabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar FractionBar = u'－';

} // namespace

void BoardLabel::setBarCentre(std::optional<qreal> centre)
{
    if (centre == m_barCentre)
        return;
    m_barCentre = centre;
    update();
}

qreal BoardLabel::inkCentre(const QFont &font, const QString &text)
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
    QImage glyphs(metrics.horizontalAdvance(text) + 2 * pad, metrics.height(),
                  QImage::Format_Alpha8);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(pad, 0, glyphs.width(), glyphs.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    int first = glyphs.width(), last = -1;
    for (int y = 0; y < glyphs.height(); ++y) {
        const uchar *row = glyphs.constScanLine(y);
        for (int x = 0; x < glyphs.width(); ++x) {
            if (row[x] >= 192) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    const qreal centre =
        last < 0 ? metrics.horizontalAdvance(text) / 2.0 : (first + last) / 2.0 - pad;
    known.insert(key, centre);
    return centre;
}

qsizetype BoardLabel::barIndex() const
{
    return m_barCentre ? text().lastIndexOf(FractionBar) : -1;
}

qreal BoardLabel::barLeft() const
{
    return std::round(*m_barCentre - inkCentre(font(), QString(FractionBar)));
}

qsizetype BoardLabel::movedStart() const
{
    const qsizetype bar = barIndex();
    // A minus before the bar is the fraction's sign: it goes with it.
    return bar > 0 && text().at(bar - 1) == u'-' ? bar - 1 : bar;
}

qreal BoardLabel::movedLeft() const
{
    const qsizetype start = movedStart();
    return barLeft() -
           QFontMetrics(font()).horizontalAdvance(text().mid(start, barIndex() - start));
}

QSize BoardLabel::captionSize() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    const qsizetype start = movedStart();
    if (start >= 0)
        width = std::max(metrics.horizontalAdvance(text().left(start)),
                         int(movedLeft()) + metrics.horizontalAdvance(text().mid(start)));
    return QSize(width, metrics.height());
}

void BoardLabel::paintEvent(QPaintEvent *event)
{
    const qsizetype bar = barIndex();
    const bool centred = alignment() & Qt::AlignHCenter;
    if (bar < 0 && !centred) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRectF box = contentsRect();
    const auto run = [&](qreal x, const QString &part) {
        painter.drawText(QRectF(box.left() + x, box.top(), box.width() * 2, box.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, part);
    };
    if (bar < 0) {
        // A numerator: its ink in the middle of its box, whatever room its digits leave at
        // their sides.
        run(std::round(box.width() / 2 - inkCentre(font(), text())), text());
        return;
    }
    // The face stands in for the one the board's places were laid out for, whose characters
    // before the bar have other advances: the bar goes where the fraction stands instead.
    const qsizetype start = movedStart();
    run(0, text().left(start));
    run(movedLeft(), text().mid(start));
}
