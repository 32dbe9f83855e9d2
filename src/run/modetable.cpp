// The rows of the question kinds: presets before the first question, and the work of each
// question. A mixed kind tosses its coin after the question number is written and before the
// generator's first draw, and sets the Tops its side's generator relies on.
#include "modetable.h"

#include "core/controls.h"
#include "core/drill.h"
#include "questions/places.h"
#include "questions/questions.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Shows the about label; all the presets of 比例定数 of direct proportion and of the mix, and
// of the direct y-value kinds.
void showAbout(Drill &d)
{
    d.board.show(Slot::Label8);
    d.board.setCaption(Slot::Label8, u"について"_s);
}

void formulaPresets(Board &b)
{
    b.hide(Slot::Label8);
    b.setFontPt(Slot::Label2_0, 60);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
}

void constantInversePresets(Drill &d)
{
    d.board.show(Slot::Label8);
    d.board.setTop(Slot::Label2_2, FormulaChiTop);
    d.board.setCaption(Slot::Label8, u"について"_s);
}

void formulaDirectPresets(Drill &d)
{
    d.board.setCaption(Slot::Label3, u"【比例】"_s);
    formulaPresets(d.board);
}

void formulaInversePresets(Drill &d)
{
    Board &b = d.board;
    b.setCaption(Slot::Label3, u"【反比例】"_s);
    b.hide(Slot::Label8);
    b.setFontPt(Slot::Label2_0, 60);
    b.setTop(Slot::Label4_2, AnswerChiTop);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setTop(Slot::Label2_2, FormulaChiTop);
}

void formulaMixedPresets(Drill &d)
{
    formulaPresets(d.board);
}

void inverseYValuePresets(Drill &d)
{
    d.board.setTop(Slot::Label2_2, FormulaChiTop);
    showAbout(d);
}

// The coin of a mixed kind: below 0.5 the question goes to direct proportion.
bool directSide(Drill &d)
{
    return d.NextRandom() < 0.5f;
}

Task AskConstantMixed(Drill &d)
{
    if (directSide(d)) {
        d.board.setTop(Slot::Label2_2, FormulaDenominatorTop);
        co_await AskConstantDirect(d);
    } else {
        d.board.setTop(Slot::Label2_2, FormulaChiTop);
        co_await AskConstantInverse(d);
    }
}

Task AskFormulaMixed(Drill &d)
{
    if (directSide(d)) {
        d.board.setCaption(Slot::Label3, u"【比例】"_s);
        d.board.setTop(Slot::Label4_2, AnswerDenominatorTop);
        co_await AskFormulaDirect(d);
    } else {
        d.board.setCaption(Slot::Label3, u"【反比例】"_s);
        d.board.setTop(Slot::Label4_2, AnswerChiTop);
        d.board.setTop(Slot::Label2_2, FormulaChiTop);
        co_await AskFormulaInverse(d);
    }
}

Task AskYValueRMixed(Drill &d)
{
    if (directSide(d)) {
        d.board.setTop(Slot::Label2_2, FormulaDenominatorTop);
        co_await AskYValueRDirect(d);
    } else {
        d.board.setTop(Slot::Label2_2, FormulaChiTop);
        co_await AskYValueRInverse(d);
    }
}

constexpr std::array Rows{
    ModeRow{QuestionKind::ConstantDirect, showAbout, AskConstantDirect},
    ModeRow{QuestionKind::ConstantInverse, constantInversePresets, AskConstantInverse},
    ModeRow{QuestionKind::ConstantMixed, showAbout, AskConstantMixed},
    ModeRow{QuestionKind::FormulaDirect, formulaDirectPresets, AskFormulaDirect},
    ModeRow{QuestionKind::FormulaInverse, formulaInversePresets, AskFormulaInverse},
    ModeRow{QuestionKind::FormulaMixed, formulaMixedPresets, AskFormulaMixed},
    ModeRow{QuestionKind::YValueRDirect, showAbout, AskYValueRDirect},
    ModeRow{QuestionKind::YValueFDirect, showAbout, AskYValueFDirect},
    ModeRow{QuestionKind::YValueRInverse, inverseYValuePresets, AskYValueRInverse},
    ModeRow{QuestionKind::YValueFInverse, inverseYValuePresets, AskYValueFInverse},
    ModeRow{QuestionKind::YValueRMixed, showAbout, AskYValueRMixed},
};

// One row a kind: drillRun() would otherwise never run a kind, or run it by the first of two rows.
consteval bool oneRowAKind()
{
    std::array<int, KindTable.size()> rows{};
    for (const ModeRow &row : Rows)
        ++rows[std::size_t(row.kind)];
    return std::ranges::all_of(rows, [](int n) { return n == 1; });
}
static_assert(oneRowAKind(), "every question kind has one row");

} // namespace

std::span<const ModeRow> ModeTable()
{
    return Rows;
}

const ModeRow *selectedMode(const Controls &controls)
{
    const auto found = std::ranges::find_if(
        Rows, [&controls](const ModeRow &row) { return controls.Option1(optionOf(row.kind)); });
    return found == Rows.end() ? nullptr : &*found;
}
