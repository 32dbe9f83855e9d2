// What a frame of the window shows: the board's text, and how far it is from a reference.
#pragma once

#include <QImage>
#include <QRect>

// Pixels in the board's text colours (black and red) within box.
long long inkIn(const QImage &frame, const QRect &box);

// Pixels in which two frames of one size differ; -1 when their sizes differ.
long long pixelsDiffering(const QImage &a, const QImage &b);
