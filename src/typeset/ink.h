// Where the eye finds the middle of a caption's glyphs, and the key that names a font whole.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

// The middle of the ink of a caption drawn in a font from x = 0, to the nearest half pixel.
qreal inkCentreOf(const QFont &font, const QString &text);

// The box of a caption's glyphs drawn in a font from a pen at x = 0 on the baseline. A blank has
// no ink, yet a tight box takes in the pen's place at it: this is the box of the caption without
// blanks at its ends, from where those before it leave the pen.
QRectF inkBoxOf(const QFont &font, const QString &text);

// The font's key (QFont::key(), which names all of it: family, size, weight and the rest), the
// measures' caches' key. Making it formats every one of those, and the board asks for the keys
// of its few fonts at every step: the last few are kept, for each thread.
QString fontKey(const QFont &font);
