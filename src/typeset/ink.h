// Where the eye finds the middle of a caption's glyphs.
#pragma once

#include <QFont>
#include <QString>

// The middle of the ink of a caption drawn in a font from x = 0, to the nearest half pixel.
qreal InkCentre(const QFont &font, const QString &text);
