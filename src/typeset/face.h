// The face that the board and the window's controls are drawn in, on the screen and on paper.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Pixel size of a font of pt points at 96 dpi.
constexpr int pixelSizeOf(double pt)
{
    return int(pt * 4.0 / 3.0 + 0.5);
}

// The pixel size of a font of pt points at 96 dpi, zoomed by scale.
int scaledPixelSizeOf(double pt, double scale);

// Every name of every installed family, in each language that its font gives one in, as
// fontconfig lists them. A face is known by more than one name (IPAPGothic and 「IPA Pゴシック」),
// and which of them fontconfig and Qt put first follows the locale.
QStringList installedFamilies();

// The first of the faces the layout was made for (ＭＳ Ｐゴシック before all) among the installed
// families, by whichever of its names the list holds; the generic sans-serif when none of them is.
QString firstInstalledFace(const QStringList &installed);

// Chooses the window's face from the installed families, once, before the first boardFace(): the
// start-up does so from a list it makes ahead of Qt's. An empty list chooses nothing, leaving the
// choice to the first boardFace(), which lists the installed families itself.
void chooseFace(const QStringList &installed);

// Whether the face chosen is one that the layout was made for. Where none of them is installed
// there is no Japanese face to draw in, and the board's text would come out as boxes.
bool layoutFaceInstalled();

// The window's face at pt points (at 96 dpi), zoomed by scale: the first installed of the faces
// the layout was made for, chosen from the installed families unless one was chosen before.
QFont boardFace(double pt, bool bold = false, double scale = 1);
