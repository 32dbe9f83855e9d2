// An independent reading of a finished question on the board: its texts by their grammar, its
// numbers in range, its answer checked against the formula and x by exact arithmetic.
#pragma once

#include <QString>

#include <cstdint>
#include <numeric>

class Board;

enum class Kind {
    ConstantDirect,
    ConstantInverse,
    FormulaDirect,
    FormulaInverse,
    YValueRDirect,
    YValueRInverse,
    YValueFDirect,
    YValueFInverse,
};

struct Rational {
    int64_t num = 0;
    int64_t den = 1;
    static Rational of(int64_t n, int64_t d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const int64_t g = std::gcd(n, d);
        return g ? Rational{n / g, d / g} : Rational{0, 1};
    }
    bool operator==(const Rational &) const = default;
};

struct Question {
    QString error;         // empty when everything on the board is as it must be
    Rational a;            // the constant of the question's formula
    int64_t x = 0;         // the x asked about
    bool fraction = false; // whether the constant is a unit fraction (direct kinds)
};

// The kinds an option button asks: one, or the two sides of a mixed kind.
QList<Kind> KindsOf(int option);

// Reads the board after a question of the given kind; answered says whether the answer step
// wrote it (Check1 was ticked then). presetsKept says that nothing has run since the run's
// presets: a run nested earlier leaves its own, which a formula kind does not write again.
Question ReadQuestion(Kind kind, const Board &board, bool answered, bool presetsKept = true);

// For an option: the reading of its kind, or for a mixed one of whichever side the board shows;
// an option that asks no kind reads as an error.
Question ReadQuestion(int option, const Board &board, bool answered, Kind *side = nullptr,
                      bool presetsKept = true);
