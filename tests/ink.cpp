// Ink and bars in a picture of the window.
#include "ink.h"

#include <algorithm>
#include <cstdlib>

// Measures what is drawn in one colour by scanning a box pixel by pixel. Both scans share this
// per-channel test and an optional mask that can reject inked pixels. One yields a count and
// bounding rectangle; the other takes the longest horizontal run and grows it up and down into a
// bar.
bool IsInk(QRgb pixel, QColor c, int tolerance)
{
    return std::abs(qRed(pixel) - c.red()) <= tolerance &&
           std::abs(qGreen(pixel) - c.green()) <= tolerance &&
           std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

Ink InkIn(const QImage &image, QRect box, QColor c, const std::function<bool(int, int)> &mask)
{
    Ink ink;
    // Clipping keeps pixel() within the image; a box wholly outside becomes empty and the loops
    // never run.
    box &= image.rect();
    // Start inverted, just past the opposite edges, so the first inked pixel sets all four.
    int left = box.right() + 1, right = box.left() - 1, top = box.bottom() + 1,
        bottom = box.top() - 1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!IsInk(image.pixel(x, y), c) || (mask && !mask(x, y)))
                continue;
            ++ink.count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (ink.count > 0)
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

Bar BarIn(const QImage &image, QRect box, QColor c, const std::function<bool(int, int)> &mask)
{
    box &= image.rect();
    const auto inked = [&](int x, int y) {
        return IsInk(image.pixel(x, y), c) && (!mask || mask(x, y));
    };
    // The longest run of one row, then the rows that carry a run over most of the same span.
    Bar bar;
    int bestRow = -1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int x = box.left();
        while (x <= box.right()) {
            if (!inked(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x <= box.right() && inked(x, y))
                ++x;
            // Strictly longer, so on a tie the topmost, then leftmost, run stays.
            if (x - start > bar.length()) {
                bar.left = start;
                bar.right = x - 1;
                bestRow = y;
            }
        }
    }
    if (!bar.found())
        return bar;
    const auto spans = [&](int y) {
        int run = 0;
        for (int x = bar.left; x <= bar.right; ++x)
            run += inked(x, y) ? 1 : 0;
        // Gaps are allowed: a 40-pixel bar needs 32 inked pixels in the row, not necessarily
        // adjacent.
        return run * 10 >= bar.length() * 8;
    };
    bar.top = bar.bottom = bestRow;
    // The edge test comes first, so spans() never reads a row outside the clipped box.
    while (bar.top > box.top() && spans(bar.top - 1))
        --bar.top;
    while (bar.bottom < box.bottom() && spans(bar.bottom + 1))
        ++bar.bottom;
    return bar;
}
