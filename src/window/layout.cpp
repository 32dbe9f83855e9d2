// Every control of the window: kind, caption, place, colours and font.
#include "layout.h"

#include "run/questionkind.h"
#include "typeset/boardlayout.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using K = ControlKind;
using S = Sizing;
using R = Role;
using Q = QuestionKind;

// A default-constructed QColor is invalid, and paintColours() leaves the palette roles alone for a
// colour that is invalid.
constexpr QColor none;
constexpr QColor panel(128, 255, 255);
constexpr QColor green(0, 128, 0);
constexpr QColor white(255, 255, 255);
constexpr QColor blue(0, 0, 255);
constexpr QColor boardYellow(255, 255, 128);
constexpr QColor red(255, 0, 0);

// An option button of a question kind: its index is the kind's, its face the panel's colour.
constexpr ControlRow option(QStringView name, QuestionKind kind, QStringView caption, QRect place)
{
    // The index comes from optionOf(kind) and not from the caller, so a row cannot pair a kind
    // with another kind's number. The name is still typed by hand, and optionsSayTheirKinds()
    // checks it against the index.
    return {name, K::Option, R::Kind, optionOf(kind), caption, place, panel, none, 12};
}

// Order matters: a later row lies over an earlier one, so each panel shape stands ahead of the
// headings and options placed on it. A row that stops early takes ControlRow's defaults, such as a
// fixed box and an opaque back.
constexpr auto Window = std::to_array<ControlRow>({
    {u"Shape3", K::Shape, R::None, 0, u"", {216, 488, 193, 97}, panel, QColor(192, 255, 255)},
    {u"Shape2", K::Shape, R::None, 0, u"", {16, 488, 193, 97}, panel, QColor(192, 255, 255)},
    {u"Label1",
     K::Label,
     R::None,
     0,
     u"ルミナド",
     {16, 16, 225, 48},
     QColor(0, 255, 0),
     QColor(0, 64, 0),
     36,
     false,
     S::ToCaption},
    {u"Label5",
     K::Label,
     R::PaceCaption,
     0,
     u"問題が出る速さ",
     {968, 488, 106, 16},
     green,
     white,
     12,
     false,
     S::ToCaption},
    {u"Label6",
     K::Label,
     R::CountCaption,
     0,
     u"出題数",
     {968, 552, 48, 16},
     green,
     white,
     12,
     false,
     S::ToCaption},
    {u"Shape1", K::Shape, R::None, 0, u"", {416, 488, 193, 97}, panel, QColor(0, 255, 255)},
    {u"Label7_0",
     K::Label,
     R::None,
     0,
     u"比例と反比例",
     {432, 496, 129, 33},
     panel,
     blue,
     14.25,
     true},
    {u"Label7_1", K::Label, R::None, 0, u"比例", {32, 496, 65, 25}, panel, blue, 14.25, true},
    {u"Label7_2", K::Label, R::None, 0, u"反比例", {232, 496, 65, 25}, panel, blue, 14.25, true},
    {u"Label10",
     K::Label,
     R::Paused,
     0,
     u"停止中",
     {632, 520, 97, 25},
     green,
     QColor(255, 255, 0),
     15.75,
     false,
     S::FixedWidth},
    {u"Picture1",
     K::Board,
     R::None,
     0,
     u"",
     {QPoint(16, 80), BoardSize.toSize()},
     boardYellow,
     none,
     150},
    {u"Command1",
     K::Button,
     R::Start,
     0,
     u"スタート",
     {752, 488, 113, 97},
     QColor(255, 128, 0),
     none,
     18},
    {u"Command2", K::Button, R::Quit, 0, u"終了", {1008, 16, 73, 49}, panel, none, 12},
    {u"Command3",
     K::Button,
     R::PauseResume,
     0,
     u"停止／再開",
     {624, 552, 113, 33},
     QColor(255, 192, 128),
     none,
     12},
    {u"Combo1", K::Combo, R::Pace, 0, u"1.0", {1024, 512, 65, 27}, none, none, 14.25},
    {u"Combo2", K::Combo, R::Count, 0, u"10", {1024, 552, 65, 27}, none, none, 14.25},
    option(u"Option1_0", Q::ConstantDirect, u"比例定数", {32, 520, 97, 33}),
    option(u"Option1_1", Q::FormulaDirect, u"式", {128, 520, 49, 33}),
    option(u"Option1_2", Q::YValueRDirect, u"ｙの値R", {128, 552, 73, 33}),
    option(u"Option1_3", Q::ConstantInverse, u"比例定数", {232, 520, 97, 33}),
    option(u"Option1_4", Q::FormulaInverse, u"式", {328, 520, 41, 33}),
    option(u"Option1_5", Q::YValueRInverse, u"ｙの値R", {328, 552, 73, 33}),
    option(u"Option1_6", Q::ConstantMixed, u"比例定数", {432, 520, 97, 33}),
    option(u"Option1_7", Q::FormulaMixed, u"式", {528, 520, 73, 33}),
    option(u"Option1_8", Q::YValueRMixed, u"ｙの値R", {528, 552, 73, 33}),
    option(u"Option1_9", Q::YValueFDirect, u"ｙの値f", {32, 552, 89, 33}),
    option(u"Option1_10", Q::YValueFInverse, u"ｙの値f", {232, 552, 89, 33}),
    {u"Check1", K::Check, R::Answers, 0, u"答えあり", {880, 520, 89, 17}, green, white, 12},
    {u"Check2", K::Check, R::Mute, 0, u"音なし", {880, 552, 81, 15}, green, white, 12},
});
static_assert(Window.size() == 29, "the window has 29 controls besides the board's labels");

// Each question kind has one option button, and each role one control.
consteval bool rolesAreWhole()
{
    std::array<int, KindTable.size()> kinds{};
    // One counter for each Role, from None at 0 to Mute at 11. A role added to the enum needs a
    // longer array: a row with role 12 would index past the end and stop the compile, and a role
    // without a row would go unnoticed.
    std::array<int, 12> roles{};
    for (const ControlRow &row : Window) {
        if (row.role == Role::Kind) {
            if (row.kind != ControlKind::Option || row.index < 0 ||
                std::size_t(row.index) >= kinds.size())
                return false;
            ++kinds[std::size_t(row.index)];
        } else if (row.role != Role::None) {
            ++roles[std::size_t(row.role)];
        }
    }
    for (const int n : kinds) {
        if (n != 1)
            return false;
    }
    // Starts at 1 because None may stand on any number of rows, and passes over Kind, whose rows
    // were counted by index above.
    for (std::size_t r = 1; r < roles.size(); ++r) {
        if (r != std::size_t(Role::Kind) && roles[r] != 1)
            return false;
    }
    return true;
}
static_assert(rolesAreWhole(), "every question kind and every role has its one control");

// Bottom up: the prompt line lies lowest, the answer's fraction on top.
constexpr auto Labels = std::to_array<BoardLabelRow>({
    {Slot::Label3, {573, 80}, boardYellow, QColor(0, 0, 0), S::ToCaption},
    {Slot::Label2_0, {423, 97}, boardYellow, none, S::ToCaption},
    {Slot::Label2_2, {66, 97}, boardYellow, none, S::ToCaption, false},
    {Slot::Label2_1, NumeratorSize, boardYellow, none, S::FixedWidth, false},
    {Slot::Label8, {299, 80}, boardYellow, none, S::ToCaption},
    {Slot::Label9, {169, 57}, boardYellow, blue},
    {Slot::Label4_0, {365, 97}, boardYellow, red, S::ToCaption},
    {Slot::Label4_1, NumeratorSize, boardYellow, red, S::FixedWidth, false},
    {Slot::Label4_2, {66, 97}, boardYellow, red, S::ToCaption, false},
});
// Labels stands in stacking order, where a slot's number need not be its place; boardLabelOf()
// looks rows up by that number and needs this table instead.
constexpr auto LabelsBySlot = bySlot(Labels);

// Each entry must match an object name in Window letter for letter. The order is its own: the two
// check boxes come between Option1_4 and Option1_5, and Command3 comes last.
constexpr auto Tabs = std::to_array<QStringView>({
    u"Picture1",  u"Command1",  u"Command2",   u"Combo1",    u"Combo2",
    u"Option1_0", u"Option1_1", u"Option1_2",  u"Option1_3", u"Option1_4",
    u"Check1",    u"Check2",    u"Option1_5",  u"Option1_6", u"Option1_7",
    u"Option1_8", u"Option1_9", u"Option1_10", u"Command3",
});

// Every control that takes the focus stands in the tab order once, and nothing else does.
consteval bool tabsAreTheFocusable()
{
    std::size_t focusable = 0;
    for (const ControlRow &row : Window) {
        const bool takesFocus = row.kind != K::Label && row.kind != K::Shape;
        focusable += takesFocus;
        std::size_t tabs = 0;
        for (QStringView name : Tabs)
            tabs += sameText(name, row.name);
        if (tabs != (takesFocus ? 1 : 0))
            return false;
    }
    // The loop finds missing and repeated names, but not a name in Tabs that belongs to no
    // control; comparing the totals does. Here 29 rows less 7 labels and 3 shapes leave 19, the
    // length of Tabs.
    return focusable == Tabs.size();
}
static_assert(tabsAreTheFocusable(), "the tab order holds every control that takes the focus once");

constexpr bool inside(const QRect &inner, const QRect &outer)
{
    // QRect's right() and bottom() are the last pixels within it, and touching edges count as
    // inside. Option1_5 reaches down to 552 + 33 - 1 = 584, and so does Shape3 with 488 + 97 - 1 =
    // 584, so the button still stands on the panel.
    return inner.left() >= outer.left() && inner.right() <= outer.right() &&
           inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

// The option button of a kind is named after its index, and says the kind's Japanese name as
// the window shows it: the heading of the panel the button stands on, "・", the caption.
consteval bool optionsSayTheirKinds()
{
    for (const ControlRow &row : Window) {
        if (row.role != Role::Kind)
            continue;
        // Indices, not pointers: a sanitised build cannot compare a pointer to a constant with
        // null in a constant expression.
        std::size_t kind = KindTable.size();
        for (std::size_t k = 0; k < KindTable.size(); ++k) {
            if (KindTable[k].option == row.index)
                kind = k;
        }
        if (kind == KindTable.size())
            return false;
        const QStringView japanese = KindTable[kind].japanese;
        const QStringView prefix = u"Option1_";
        // The cut is limited to the name's length, because slicing beyond the end is not allowed.
        // A name shorter than the prefix then leaves no digits and is refused below.
        const QStringView digits = row.name.sliced(std::min(prefix.size(), row.name.size()));
        // Reads the number digit by digit, with -1 as a failure that sticks: "10" goes 0, 1, 10,
        // while "1x" goes 0, 1, -1. No digits at all also give -1.
        int index = digits.isEmpty() ? -1 : 0;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const char16_t c = digits[i].unicode();
            index = c >= u'0' && c <= u'9' && index >= 0 ? index * 10 + (c - u'0') : -1;
        }
        if (!sameText(row.name.first(row.name.size() - digits.size()), prefix) ||
            index != row.index)
            return false;
        // The three panels do not overlap (they span 16 to 208, 216 to 408 and 416 to 608 across),
        // so at most one holds the button and the direction of the search makes no difference.
        std::size_t onPanel = Window.size();
        for (std::size_t i = 0; i < Window.size(); ++i) {
            if (Window[i].kind == K::Shape && inside(row.place, Window[i].place))
                onPanel = i;
        }
        if (onPanel == Window.size())
            return false;
        int headings = 0;
        for (const ControlRow &heading : Window) {
            const qsizetype n = heading.caption.size();
            if (heading.kind == K::Label && inside(heading.place, Window[onPanel].place)) {
                ++headings;
                // The length is compared first, so that the cuts and the subscript after it stay
                // within the name. For Option1_3 the heading 反比例 has 3 characters and the caption
                // 比例定数 has 4, so the name must have 3 + 1 + 4 = 8, with ・ at position 3.
                if (japanese.size() != n + 1 + row.caption.size() ||
                    !sameText(japanese.first(n), heading.caption) || japanese[n] != u'・' ||
                    !sameText(japanese.sliced(n + 1), row.caption))
                    return false;
            }
        }
        // Without a heading no name would have been compared, so zero is refused as well as two.
        if (headings != 1)
            return false;
    }
    return true;
}
static_assert(optionsSayTheirKinds(), "each option button says its kind's name, on its panel");

} // namespace

std::span<const ControlRow> windowControls()
{
    // The span points at constants that live as long as the program, so pointers to its rows may
    // be kept.
    return Window;
}

std::span<const BoardLabelRow> boardLabels()
{
    return Labels;
}

const BoardLabelRow &boardLabelOf(Slot slot)
{
    return LabelsBySlot[std::size_t(slot)];
}

std::span<const QStringView> tabOrder()
{
    return Tabs;
}
