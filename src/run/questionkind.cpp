// Looking the question kinds up by name and by option button; the table checks itself here.
#include "questionkind.h"

#include <algorithm>

namespace {

// Each of the eleven option buttons runs one kind, each kind has one row, and no two kinds
// share a name: the lookups below could not tell them apart.
consteval bool tableIsWhole()
{
    std::array<int, KindTable.size()> options{};
    std::array<int, KindTable.size()> kinds{};
    for (const KindRow &row : KindTable) {
        if (row.option < 0 || std::size_t(row.option) >= options.size())
            return false;
        ++options[std::size_t(row.option)];
        ++kinds[std::size_t(row.kind)];
        for (const KindRow &other : KindTable) {
            if (&other != &row &&
                (sameText(other.name, row.name) || sameText(other.japanese, row.japanese)))
                return false;
        }
    }
    return std::ranges::all_of(options, [](int n) { return n == 1; }) &&
           std::ranges::all_of(kinds, [](int n) { return n == 1; });
}
static_assert(tableIsWhole(), "every option button runs one kind, every kind has its own names");

} // namespace

std::span<const KindRow> questionKinds()
{
    return KindTable;
}

const KindRow *kindNamed(QStringView name)
{
    const auto found = std::ranges::find(KindTable, name, &KindRow::name);
    return found == KindTable.end() ? nullptr : &*found;
}

const KindRow *kindOfOption(int option)
{
    const auto found = std::ranges::find(KindTable, option, &KindRow::option);
    return found == KindTable.end() ? nullptr : &*found;
}
