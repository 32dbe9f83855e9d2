// The face that the board and the window's controls are drawn in, on the screen and on paper.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Pixel size of a font of pt points at 96 dpi.
constexpr int PixelSize(double pt)
{
    return int(pt * 4.0 / 3.0 + 0.5);
}

// The pixel size of a font of pt points at 96 dpi, zoomed by scale.
int ScaledPixelSize(double pt, double scale);

// The first of the faces the layout was made for (ＭＳ Ｐゴシック before all) among the installed
// families; the generic sans-serif when none of them is.
QString FirstInstalledFace(const QStringList &installed);

// Chooses the window's face from the installed families, once, before the first Face(): the
// start-up does so from a list it makes ahead of Qt's. An empty list chooses nothing, leaving the
// choice to Qt's own list at the first Face().
void ChooseFace(const QStringList &installed);

// The window's face at pt points (at 96 dpi), zoomed by scale: the first installed of the faces
// the layout was made for, chosen from Qt's list of the installed families unless one was chosen
// before.
QFont Face(double pt, bool bold = false, double scale = 1);
