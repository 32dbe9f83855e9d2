// The question kinds: which option button runs each, and the names it goes by on the command
// line and on the window's panels.
#pragma once

#include <QStringView>

#include <array>
#include <span>

enum class QuestionKind {
    ConstantDirect,
    FormulaDirect,
    YValueRDirect,
    YValueFDirect,
    ConstantInverse,
    FormulaInverse,
    YValueRInverse,
    YValueFInverse,
    ConstantMixed,
    FormulaMixed,
    YValueRMixed,
};

struct KindRow {
    int option; // index of its Option1 button
    QuestionKind kind;
    QStringView name;     // as typed after --worksheet
    QStringView japanese; // the panel's heading and the button's caption: 比例・比例定数
};

// Whether two texts are the same, at compile time too: QStringView's own comparison is not
// constexpr. The table's checks and the layout's use it.
constexpr bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// In the order of the window's panels, 比例, 反比例, 比例と反比例, each in the order of its
// captions; --worksheet list and the worksheet dialog show them so.
inline constexpr auto KindTable = std::to_array<KindRow>({
    {0, QuestionKind::ConstantDirect, u"constant-direct", u"比例・比例定数"},
    {1, QuestionKind::FormulaDirect, u"formula-direct", u"比例・式"},
    {2, QuestionKind::YValueRDirect, u"yvalue-r-direct", u"比例・ｙの値R"},
    {9, QuestionKind::YValueFDirect, u"yvalue-f-direct", u"比例・ｙの値f"},
    {3, QuestionKind::ConstantInverse, u"constant-inverse", u"反比例・比例定数"},
    {4, QuestionKind::FormulaInverse, u"formula-inverse", u"反比例・式"},
    {5, QuestionKind::YValueRInverse, u"yvalue-r-inverse", u"反比例・ｙの値R"},
    {10, QuestionKind::YValueFInverse, u"yvalue-f-inverse", u"反比例・ｙの値f"},
    {6, QuestionKind::ConstantMixed, u"constant-mixed", u"比例と反比例・比例定数"},
    {7, QuestionKind::FormulaMixed, u"formula-mixed", u"比例と反比例・式"},
    {8, QuestionKind::YValueRMixed, u"yvalue-r-mixed", u"比例と反比例・ｙの値R"},
});

// The option button of a kind.
constexpr int optionOf(QuestionKind kind)
{
    for (const KindRow &row : KindTable) {
        if (row.kind == kind)
            return row.option;
    }
    return -1;
}

std::span<const KindRow> questionKinds();
// The kind of a command-line name, or of an option button; none for another.
const KindRow *kindNamed(QStringView name);
const KindRow *kindOfOption(int option);
