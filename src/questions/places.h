// Where the drill stands the board's fractions, in board pixels of the layout at 1x: the Lefts of
// numerators and denominators, which a minus before the bar moves to the right, and the Tops of
// the denominators, which the run sets for each kind before its questions.
#pragma once

// The Lefts of a fraction's numerator and denominator.
struct FractionLefts {
    float numerator = 0;
    float denominator = 0;
};

// The Lefts of a fraction without a minus before its bar and with one.
struct SignedFractionLefts {
    FractionLefts positive;
    FractionLefts negative;
    constexpr FractionLefts of(bool minus) const { return minus ? negative : positive; }
};

// The formula's numerator (Label2_1). The sign of a unit fraction's constant is kept by this
// place alone: 比例 / 比例定数 reads it back.
inline constexpr float NumeratorLeft = 315;
inline constexpr float NegativeNumeratorLeft = 360;

// The formula's fractions: "1" over d in y = ±(1/d)·x; |a| over χ in y = ±|a| / x, of 反比例 /
// 比例定数 and of the inverse y-value kinds.
inline constexpr SignedFractionLefts UnitFractionFormulaLefts{{NumeratorLeft, 358},
                                                              {NegativeNumeratorLeft, 408}};
inline constexpr SignedFractionLefts ConstantInverseFormulaLefts{{NumeratorLeft, 350},
                                                                 {NegativeNumeratorLeft, 400}};
inline constexpr SignedFractionLefts YValueInverseFormulaLefts{{NumeratorLeft, 340},
                                                               {NegativeNumeratorLeft, 390}};

// The answer's fractions (Label4_1 over Label4_2): the unit fraction of 比例 / 比例定数, whose
// sign moves nothing; "1" over d of 比例 / 式; |a| over χ of 反比例 / 式; and y in lowest terms
// of the y-value kinds, the denominator always 45 pixels right of the numerator.
inline constexpr FractionLefts ConstantDirectAnswerLefts{800, 850};
inline constexpr SignedFractionLefts FormulaDirectAnswerLefts{{790, 830}, {835, 880}};
inline constexpr SignedFractionLefts FormulaInverseAnswerLefts{{780, 820}, {825, 870}};
inline constexpr SignedFractionLefts YAnswerLefts{{835, 880}, {885, 930}};

// The Tops of the denominators (Label2_2 under the formula's bar, Label4_2 under the answer's):
// digits stand lower than a χ.
inline constexpr float FormulaDenominatorTop = 96;
inline constexpr float FormulaChiTop = 81;
inline constexpr float AnswerDenominatorTop = 280;
inline constexpr float AnswerChiTop = 265;
