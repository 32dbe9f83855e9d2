// Board labels and their fraction bars.
#include "boardlabel.h"

#include "typeset/boardlayout.h"
#include "typeset/ink.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

// Brings the kept entry that matches to the front, where the one used last stands; false where
// none does.
template <typename T, typename Matches> bool bringForward(std::vector<T> &kept, Matches matches)
{
    const auto found = std::find_if(kept.begin(), kept.end(), matches);
    if (found == kept.end())
        return false;
    std::rotate(kept.begin(), found, found + 1);
    return true;
}

// Keeps an entry in front, letting the one used longest ago go once most are kept.
template <typename T> void keepInFront(std::vector<T> &kept, T entry, std::size_t most)
{
    if (kept.size() == most)
        kept.pop_back();
    kept.insert(kept.begin(), std::move(entry));
}

} // namespace

void BoardLabel::setBarCentre(std::optional<qreal> centre)
{
    if (centre == m_barCentre)
        return;
    m_barCentre = centre;
    update();
}

void BoardLabel::setInkCentre(std::optional<qreal> centre)
{
    if (centre == m_inkCentre)
        return;
    m_inkCentre = centre;
    update();
}

void BoardLabel::setFitsBox(bool fits)
{
    if (fits == m_fitsBox)
        return;
    m_fitsBox = fits;
    update();
}

QFont BoardLabel::captionFont() const
{
    const QFont f = font();
    const int room = contentsRect().width();
    if (!m_fitsBox || room <= 0 || f.pixelSize() <= 0)
        return f;
    const QFontMetrics metrics(f);
    if (metrics.horizontalAdvance(text()) <= room)
        return f;
    // The face's digits have advances of their own: a caption is fitted as if each were the
    // widest, so that every number of one length is drawn in one font. A font of its own for
    // each number would load the face's glyphs anew for each, and keep them until Qt's font
    // cache lets them go.
    const QChar wideDigit = widestDigit(metrics, u'０');
    const QChar digit = widestDigit(metrics, u'0');
    QString widest = text();
    for (QChar &c : widest) {
        if (c >= u'０' && c <= u'９')
            c = wideDigit;
        else if (c >= u'0' && c <= u'9')
            c = digit;
    }
    FitKey key{fontKey(f), widest, room};
    if (const QFont *found = m_fits.object(key))
        return *found;
    const QFont fit = fitted(f, widest, room);
    m_fits.insert(std::move(key), new QFont(fit));
    return fit;
}

QChar BoardLabel::widestDigit(const QFontMetrics &metrics, QChar zero)
{
    QChar widest = zero;
    for (char16_t k = 1; k < 10; ++k) {
        const QChar digit(zero.unicode() + k);
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest))
            widest = digit;
    }
    return widest;
}

QFont BoardLabel::fitted(QFont f, const QString &caption, int room)
{
    const auto fits = [&] { return QFontMetrics(f).horizontalAdvance(caption) <= room; };
    if (fits())
        return f;
    // Narrower first, down to a stretch that still reads, at full height; then smaller. Advances
    // grow about in proportion, not exactly: each guess is checked.
    constexpr int Narrowest = 60;
    const int advance = QFontMetrics(f).horizontalAdvance(caption);
    for (int stretch = std::max(Narrowest, 100 * room / advance);; --stretch) {
        f.setStretch(stretch);
        if (fits())
            return f;
        if (stretch == Narrowest)
            break;
    }
    const int narrow = QFontMetrics(f).horizontalAdvance(caption);
    for (int pixels = std::max(1, f.pixelSize() * room / narrow);; --pixels) {
        f.setPixelSize(pixels);
        if (pixels == 1 || fits())
            return f;
    }
}

qreal BoardLabel::inkLeft() const
{
    return ::inkLeft(font(), text(), *m_inkCentre);
}

qsizetype BoardLabel::barIndex() const
{
    return m_barCentre ? text().lastIndexOf(FractionBar) : -1;
}

qreal BoardLabel::barLeft() const
{
    return ::barLeft(font(), *m_barCentre);
}

qsizetype BoardLabel::movedStart() const
{
    return signStart(text(), barIndex());
}

qreal BoardLabel::movedLeft() const
{
    return signLeft(Medium::Screen, font(), text(), barIndex(), barLeft());
}

void BoardLabel::drawCaption(QPainter &painter, qsizetype from) const
{
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QRectF box = contentsRect();
    const auto run = [&](qreal x, const QString &part) {
        painter.drawText(QRectF(box.left() + x, box.top(), box.width() * 2, box.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, part);
    };
    const qsizetype bar = barIndex();
    if (bar >= 0) {
        // The face stands in for the one the board's places were laid out for, whose
        // characters before the bar have other advances: the bar goes where the fraction
        // stands instead.
        const qsizetype start = movedStart();
        run(0, text().left(start));
        run(movedLeft(), text().mid(start));
    } else if (m_inkCentre) {
        run(inkLeft(), text());
    } else if (alignment() & Qt::AlignHCenter) {
        // A numerator: its ink in the middle of its box, whatever room its digits leave at
        // their sides.
        run(std::round(box.width() / 2 - inkCentreOf(font(), text())), text());
    } else if (const QFont fitted = captionFont(); fitted != font()) {
        // Narrower or smaller, on the baseline of the caption at its own size.
        painter.setFont(fitted);
        painter.drawText(QPointF(box.left(), box.top() + QFontMetricsF(font()).ascent()), text());
    } else if (from > 0) {
        // The glyphs keep the places they have in the whole caption.
        run(QFontMetricsF(font()).horizontalAdvance(text().left(from)), text().mid(from));
    } else {
        // As a plain label draws it.
        painter.drawText(box, int(alignment()), text());
    }
}

std::optional<std::pair<qsizetype, int>>
BoardLabel::continuation(const QString &last, const QString &next, qreal dpr) const
{
    qsizetype k = 0;
    while (k < last.size() && k < next.size() && last[k] == next[k])
        ++k;
    if (k == 0)
        return std::nullopt;
    // The two captions part at glyph k. Left of where its pen stands, the last picture holds
    // what this caption draws there, where neither caption's glyphs from k on reach left of it.
    const QFontMetricsF metrics(font());
    const qreal pen = metrics.horizontalAdvance(next.left(k));
    for (const QString &caption : {last, next}) {
        const QString rest = caption.mid(k);
        if (!rest.trimmed().isEmpty() && metrics.boundingRect(rest).left() < 1)
            return std::nullopt;
    }
    const int seam = int(std::floor(pen * dpr)) - 1;
    if (seam <= 0)
        return std::nullopt;
    // The glyphs before it whose ink may reach the seam are drawn again, right of it; a bounding
    // rect covers at least the pixels that the glyphs are drawn in.
    qsizetype from = k;
    while (from > 0 && metrics.boundingRect(next.left(from)).right() * dpr >= seam - 1)
        --from;
    return std::pair(from, seam);
}

BoardLabel::Rendering BoardLabel::wanted(qreal dpr) const
{
    Rendering r;
    r.text = text();
    r.pixelSize = font().pixelSize();
    r.fore = palette().color(foregroundRole()).rgb();
    r.back = palette().color(backgroundRole()).rgb();
    r.barCentre = m_barCentre;
    r.inkCentre = m_inkCentre;
    r.dpr = dpr;
    r.pixels = size() * r.dpr;
    return r;
}

void BoardLabel::redraw(qreal dpr)
{
    Rendering next = wanted(dpr);
    static const Rendering none;
    const Rendering &last = m_renderings.empty() ? none : m_renderings.front();
    next.fitted = m_fitsBox && captionFont() != font();
    // A caption drawn at its own size, in the picture's colours and height, from its left.
    const auto plain = [this](const Rendering &r) {
        return !r.barCentre && !r.inkCentre && !r.fitted &&
               alignment() == (Qt::AlignLeft | Qt::AlignTop);
    };
    qsizetype from = 0;
    int seam = 0;
    if (!last.image.isNull() && last.pixelSize == next.pixelSize && last.fore == next.fore &&
        last.back == next.back && last.pixels.height() == next.pixels.height() &&
        last.dpr == next.dpr && plain(last) && plain(next)) {
        // Within what both pictures show.
        const auto kept = continuation(last.text, next.text, dpr);
        if (kept && kept->second <= std::min(last.pixels.width(), next.pixels.width()))
            std::tie(from, seam) = *kept;
    }
    // The new picture takes the place of the one seen longest ago once all are kept. A picture
    // stays as wide as the widest caption drawn in it: one of another width needs no new
    // picture, and a drill allocates none once its captions have all been seen.
    QImage image;
    if (m_renderings.size() == KeptPictures) {
        image = std::move(m_renderings.back().image);
        m_renderings.pop_back();
    }
    if (image.isNull() || image.width() < next.pixels.width() ||
        image.height() != next.pixels.height() || image.devicePixelRatio() != dpr) {
        image = QImage(QSize(std::max({next.pixels.width(), image.isNull() ? 0 : image.width(),
                                       last.image.isNull() ? 0 : last.image.width()}),
                             next.pixels.height()),
                       QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(next.back);
    }
    // Only the caption's own columns are ever shown: a wider picture's others are left as they
    // were.
    const QRgb back = next.back;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The glyphs left of the seam are the last picture's.
        if (seam > 0)
            std::copy_n(reinterpret_cast<const QRgb *>(last.image.constScanLine(y)), seam, row);
        std::fill(row + std::max(seam, 0), row + next.pixels.width(), back);
    }
    QPainter painter(&image);
    if (seam > 0)
        painter.setClipRect(QRectF(seam / dpr, 0, image.width(), image.height()));
    drawCaption(painter, from);
    painter.end();
    next.image = std::move(image);
    keepInFront(m_renderings, std::move(next), KeptPictures);
}

void BoardLabel::paintEvent(QPaintEvent *event)
{
    // A transparent label lets through what lies beneath.
    if (!autoFillBackground()) {
        if (barIndex() < 0 && !m_inkCentre && !(alignment() & Qt::AlignHCenter)) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawCaption(painter);
        return;
    }
    QPainter painter(this);
    // A painter that could not begin, as on a display of a depth that the raster engine cannot
    // draw into, has no engine: the label is left as it stands.
    if (!painter.isActive())
        return;
    // A label that paints all of itself is not filled with its back colour first: where it
    // draws its caption directly, it fills it here.
    const auto fillAndDraw = [&] {
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            painter.fillRect(rect(), palette().brush(backgroundRole()));
        drawCaption(painter);
    };
    // The device may be the screen or a picture that the window is rendered into.
    const qreal dpr = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    if (dpr != 1) {
        // Scaled, the large glyphs' outlines fall on the device pixels a little otherwise
        // wherever they are drawn: a picture moved into place would not be pixel for pixel
        // what direct drawing gives.
        fillAndDraw();
        return;
    }
    if (!std::exchange(m_painted, true)) {
        // The window's first frame is drawn directly: a picture would only hold it back.
        fillAndDraw();
        return;
    }
    const Rendering want = wanted(dpr);
    if (!bringForward(m_renderings, [&](const Rendering &r) { return r == want; }))
        redraw(dpr);
    const Rendering &shown = m_renderings.front();
    painter.drawImage(QPointF(0, 0), shown.image, QRectF(QPointF(0, 0), QSizeF(shown.pixels)));
}
