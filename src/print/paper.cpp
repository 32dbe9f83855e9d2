// Paper sizes by name.
#include "paper.h"

#include "core/names.h"

// Turns a paper into its name or its Qt page size by a switch, and a name back into its paper by
// way of paperName(), so the spellings stand in one place.
QStringView paperName(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return u"A4";
    case Paper::B5:
        return u"B5";
    case Paper::B4:
        return u"B4";
    case Paper::A3:
        return u"A3";
    }
    return u"A4";
}

std::optional<Paper> paperOfName(QStringView name)
{
    return namedIn(Papers, paperName, name);
}

QPageSize pageSizeOf(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return QPageSize(QPageSize::A4);
    case Paper::B5:
        // Qt's plain B5 is the ISO size, 176 x 250 mm, smaller than the JIS sheet of 182 x 257 mm.
        return QPageSize(QPageSize::JisB5);
    case Paper::B4:
        return QPageSize(QPageSize::JisB4);
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    }
    // Reached only by a value outside the enum, which counts as A4 here as in paperName().
    return QPageSize(QPageSize::A4);
}
