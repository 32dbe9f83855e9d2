// The board's face: chosen once from the installed families, at any size and zoom.
#include "face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The face the layout was drawn in, its English name, and the Japanese Gothics nearest to it.
constexpr std::array<QStringView, 5> Faces{
    u"ＭＳ Ｐゴシック", u"MS PGothic", u"IPAPGothic", u"IPAGothic", u"Noto Sans CJK JP",
};

const QString Generic = u"sans-serif"_s;

} // namespace

int scaledPixelSizeOf(double pt, double scale)
{
    return std::max(1, int(std::lround(pixelSizeOf(pt) * scale)));
}

QStringList installedFamilies()
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(),
                                                                      FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> names(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!all || !names)
        return {};
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(nullptr, all.get(), names.get()), FcFontSetDestroy);
    if (!faces)
        return {};
    QStringList families;
    for (int i = 0; i < faces->nfont; ++i) {
        // Each of the family's names: the first is the one in the locale's language, where the
        // font has one, so that a Japanese desktop sees 「IPA Pゴシック」 before IPAPGothic.
        FcChar8 *family = nullptr;
        for (int n = 0; FcPatternGetString(faces->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
            families.append(QString::fromUtf8(reinterpret_cast<const char *>(family)));
    }
    families.removeDuplicates();
    return families;
}

QString firstInstalledFace(const QStringList &installed)
{
    // By the name in the table, which Qt finds the face by in any locale: it knows each of a
    // face's names, though its list shows only the first.
    for (const QStringView face : Faces) {
        if (installed.contains(face))
            return face.toString();
    }
    return Generic;
}

namespace {

QString &chosenFace()
{
    static QString face;
    return face;
}

const QString &face()
{
    const QString &family = chosenFace();
    if (family.isEmpty())
        chooseFace(installedFamilies());
    // Nothing could be listed at all: the generic face, which is never listed.
    if (family.isEmpty())
        chosenFace() = Generic;
    return family;
}

} // namespace

void chooseFace(const QStringList &installed)
{
    // An empty list says only that nothing could be listed: the first boardFace() lists again.
    if (!installed.isEmpty())
        chosenFace() = firstInstalledFace(installed);
}

bool layoutFaceInstalled()
{
    return face() != Generic;
}

QFont boardFace(double pt, bool bold, double scale)
{
    // Chosen once. A font that names the whole list makes Qt go through the families it does
    // not find, and their fallbacks, for every size and weight of the layout.
    QFont font(face());
    font.setPixelSize(scaledPixelSizeOf(pt, scale));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}
