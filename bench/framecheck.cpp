// Pixel counts over frames read back from the screen.
#include "framecheck.h"

// Counts pixels over whole frames or a box; ink is judged by low green and blue alone, so red may
// take any value.
long long inkIn(const QImage &frame, const QRect &box)
{
    long long ink = 0;
    const QRect r = box & frame.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = frame.pixel(x, y);
            ink += qGreen(p) < 64 && qBlue(p) < 64 ? 1 : 0;
        }
    }
    return ink;
}

long long pixelsDiffering(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    long long n = 0;
    // The mask drops alpha: only colour can make two pixels differ.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff) ? 1 : 0;
    return n;
}
