// The worksheet's kinds: each names the option button whose drill it prints.
#include "sheetkind.h"

#include <algorithm>
#include <array>

namespace {

// Holds the constant table of worksheet kinds and finds entries in it by name or by option number.
// Both lookups return a pointer into the table itself, valid for the whole run and not to be
// deleted, or null when nothing matches.
constexpr std::array Kinds{
    SheetKind{u"constant-direct", u"比例・比例定数", 0},
    SheetKind{u"formula-direct", u"比例・式", 1},
    SheetKind{u"yvalue-r-direct", u"比例・ｙの値R", 2},
    SheetKind{u"yvalue-f-direct", u"比例・ｙの値f", 9},
    SheetKind{u"constant-inverse", u"反比例・比例定数", 3},
    SheetKind{u"formula-inverse", u"反比例・式", 4},
    SheetKind{u"yvalue-r-inverse", u"反比例・ｙの値R", 5},
    SheetKind{u"yvalue-f-inverse", u"反比例・ｙの値f", 10},
    SheetKind{u"constant-mixed", u"比例と反比例・比例定数", 6},
    SheetKind{u"formula-mixed", u"比例と反比例・式", 7},
    SheetKind{u"yvalue-r-mixed", u"比例と反比例・ｙの値R", 8},
};

} // namespace

std::span<const SheetKind> SheetKinds()
{
    return Kinds;
}

const SheetKind *FindSheetKind(QStringView name)
{
    // The whole name must match, case included.
    const auto found = std::find_if(Kinds.begin(), Kinds.end(),
                                    [name](const SheetKind &k) { return k.name == name; });
    return found == Kinds.end() ? nullptr : &*found;
}

const SheetKind *SheetKindOfOption(int option)
{
    // Options do not follow the table's order, so the number cannot serve as an index: option 3
    // stands at index 4.
    const auto found = std::find_if(Kinds.begin(), Kinds.end(),
                                    [option](const SheetKind &k) { return k.option == option; });
    return found == Kinds.end() ? nullptr : &*found;
}
