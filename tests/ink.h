// What a picture of the window shows: ink of a colour in a box, and a fraction bar found in it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

// Pixels of one colour, within a tolerance for antialiased edges.
struct Ink {
    int count = 0;
    QRect bounds; // of the inked pixels; empty when there are none

    double centreX() const { return bounds.left() + (bounds.width() - 1) / 2.0; }
};

// Whether a pixel is of the colour c (each channel within tolerance).
bool IsInk(QRgb pixel, QColor c, int tolerance = 64);

// The ink of colour c inside box (clipped to the image). With a mask, only the pixels for
// which it says yes count.
Ink InkIn(const QImage &image, QRect box, QColor c,
          const std::function<bool(int x, int y)> &mask = {});

// A fraction bar: the longest horizontal stroke of colour c inside box, with the rows it spans.
struct Bar {
    int left = 0;
    int right = -1; // inclusive; right < left when there is none
    int top = 0;
    int bottom = -1;

    bool found() const { return right >= left; }
    double centreX() const { return (left + right) / 2.0; }
    int length() const { return right - left + 1; }
};
Bar BarIn(const QImage &image, QRect box, QColor c,
          const std::function<bool(int x, int y)> &mask = {});
