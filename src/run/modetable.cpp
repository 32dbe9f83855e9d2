// The rows of the question kinds: presets before the first question, and the work of each
// question. A mixed kind tosses its coin after the question number is written and before the
// generator's first draw, and sets the Tops its side's generator relies on.
#include "modetable.h"

#include "core/drill.h"
#include "questions/places.h"
#include "questions/questions.h"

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

const std::array Rows{
    ModeRow{0, showAbout, AskConstantDirect},
    ModeRow{3, constantInversePresets, AskConstantInverse},
    ModeRow{6, showAbout, AskConstantMixed},
    ModeRow{1, formulaDirectPresets, AskFormulaDirect},
    ModeRow{4, formulaInversePresets, AskFormulaInverse},
    ModeRow{7, formulaMixedPresets, AskFormulaMixed},
    ModeRow{2, showAbout, AskYValueRDirect},
    ModeRow{9, showAbout, AskYValueFDirect},
    ModeRow{5, inverseYValuePresets, AskYValueRInverse},
    ModeRow{10, inverseYValuePresets, AskYValueFInverse},
    ModeRow{8, showAbout, AskYValueRMixed},
};

} // namespace

std::span<const ModeRow> ModeTable()
{
    return Rows;
}
