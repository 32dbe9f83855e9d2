// The state that every drill run and question shares, and the helpers they are paced with.
#pragma once

#include "board.h"
#include "number.h"
#include "runstack.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>

class Clock;
class Controls;

// A 7 x 7 value table of the inverse-proportion questions, indexed [row][column].
using ValueTable = std::array<std::array<Number, 7>, 7>;

// A pace in whole milliseconds from the seconds typed in a text: rounded half to even and
// clamped to the signed 32-bit range; a text without a number gives 0.
int32_t PaceMs(QStringView seconds);

// The floor of a single-precision value as an integer.
int32_t Int(float value);

// A whole number drawn as Int(v * k + m) in single precision, for a draw 0 <= v < 1: one of
// m .. m + k - 1. Rounding can carry the product of a draw just below 1 up to m + k; that lands
// in the top value instead.
int32_t Int(float v, int k, int m);

class Drill {
public:
    struct Seams {
        const Controls *controls = nullptr;
        Clock *clock = nullptr;
        std::function<float()> random; // uniform in [0, 1), strictly below 1
        std::function<void()> beep;    // the cue sound
    };
    explicit Drill(Seams seams);
    Drill(const Drill &) = delete;
    Drill &operator=(const Drill &) = delete;

    // A fresh draw, 0 <= v < 1 in single precision.
    float NextRandom();
    // The pace of Combo1, read afresh.
    int32_t PaceMs() const;
    // Sounds the cue unless Check2 (no sound) is ticked, read afresh.
    void Cue();
    // Whether answers are shown, read afresh.
    int16_t Check1() const;

    const Controls &controls() const { return *m_seams.controls; }

    Board board;

    // The question state: each number keeps the kind its question gives it.
    Number ConstantA = int16_t(0);
    Number FracNum = int16_t(0);
    Number FracDen = int16_t(0);
    Number ValueX = int16_t(0);
    int16_t TableRow = 0;
    int16_t TableCol = 0;
    int16_t LastValueX = 0; // the x of the latest question of either f kind, never reset

    ValueTable InverseXTable{};
    ValueTable InverseYTable{};

    int64_t QuestionNo = 0;

    // The pause button's state: while paused no wait of any run ends. It lives in the run stack,
    // which tests its top wait again as it changes.
    void setPaused(bool paused) { runs.setPaused(paused); }
    bool paused() const { return runs.paused(); }

    RunStack runs;

private:
    Seams m_seams;
};
