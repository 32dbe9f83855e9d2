// The board's face: chosen once from the installed families, at any size and zoom.
#include "face.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The face the layout was drawn in, its English name, and the Japanese Gothics nearest to it.
constexpr std::array<QStringView, 5> Faces{
    u"ＭＳ Ｐゴシック", u"MS PGothic", u"IPAPGothic", u"IPAGothic", u"Noto Sans CJK JP",
};

} // namespace

int ScaledPixelSize(double pt, double scale)
{
    return std::max(1, int(std::lround(PixelSize(pt) * scale)));
}

QString FirstInstalledFace(const QStringList &installed)
{
    for (const QStringView face : Faces) {
        if (installed.contains(face))
            return face.toString();
    }
    return u"sans-serif"_s;
}

namespace {

QString &chosenFace()
{
    static QString face;
    return face;
}

} // namespace

void ChooseFace(const QStringList &installed)
{
    // An empty list says only that nothing could be listed: Qt's own list decides then.
    if (!installed.isEmpty())
        chosenFace() = FirstInstalledFace(installed);
}

QFont Face(double pt, bool bold, double scale)
{
    // Chosen once. A font that names the whole list makes Qt go through the families it does
    // not find, and their fallbacks, for every size and weight of the layout.
    const QString &family = chosenFace();
    if (family.isEmpty())
        ChooseFace(QFontDatabase::families());
    QFont font(family);
    font.setPixelSize(ScaledPixelSize(pt, scale));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}
