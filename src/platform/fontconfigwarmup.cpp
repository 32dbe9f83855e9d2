// Fontconfig's configuration and font list, loaded ahead of the first font.
#include "fontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

// Loads fontconfig and lists the families on a thread that starts with the object. The list is
// handed over through the join in wait(), so nothing else may read m_families earlier.
FontconfigWarmUp::FontconfigWarmUp()
    : m_thread([this] {
          FcInit();
          m_families = installedFamilies();
      })
{}

QStringList FontconfigWarmUp::wait()
{
    // A second call finds the thread already joined and returns the same list.
    if (m_thread.joinable())
        m_thread.join();
    return m_families;
}

QStringList FontconfigWarmUp::installedFamilies()
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(),
                                                                      FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> names(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!all || !names)
        return {};
    // The null configuration stands for fontconfig's current one.
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(nullptr, all.get(), names.get()), FcFontSetDestroy);
    if (!faces)
        return {};
    QStringList families;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *family = nullptr;
        // The string belongs to the pattern, so it is copied before faces is freed.
        if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.append(QString::fromUtf8(reinterpret_cast<const char *>(family)));
    }
    // Regular and bold faces of one family each add its name.
    families.removeDuplicates();
    return families;
}
