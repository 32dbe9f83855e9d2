// Paper sizes by name.
#include "paper.h"

// Gives each paper its name and Qt page size, and reads a name back by comparing it with PaperName
// over Papers, so a paper left out of that array is never found by name.
QStringView PaperName(Paper paper)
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

std::optional<Paper> PaperOfName(QStringView name)
{
    for (const Paper paper : Papers) {
        if (name.compare(PaperName(paper), Qt::CaseInsensitive) == 0)
            return paper;
    }
    return std::nullopt;
}

QPageSize PageSizeOf(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return QPageSize(QPageSize::A4);
    case Paper::B5:
        // Qt's plain B5 is the ISO size, 176 x 250 mm; the JIS one is 182 x 257 mm.
        return QPageSize(QPageSize::JisB5);
    case Paper::B4:
        return QPageSize(QPageSize::JisB4);
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    }
    return QPageSize(QPageSize::A4);
}
