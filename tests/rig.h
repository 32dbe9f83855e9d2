// Test fixtures: a fake clock the test moves on, controls as plain fields, scripted draws, and
// a drill wired to them that records its cues and waits.
#pragma once

#include "core/clock.h"
#include "core/controls.h"
#include "core/drill.h"
#include "core/seededrandom.h"
#include "run/drillsession.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <optional>
#include <utility>

class FakeClock final : public Clock {
public:
    int64_t t = 0;
    std::optional<int64_t> deadline;
    int wakes = 0;

    int64_t now() const override { return t; }
    void wakeAt(int64_t at, std::function<void()> wake) override
    {
        deadline = at;
        m_wake = std::move(wake);
    }
    void cancel() override
    {
        deadline.reset();
        m_wake = nullptr;
    }
    // Moves time on by ms, waking the drill at every deadline on the way. A wake-up that is
    // already due is the event loop's next turn: it happens even when ms is 0.
    void advance(int64_t ms)
    {
        const int64_t end = t + ms;
        while (deadline && *deadline <= end) {
            t = std::max(t, *deadline);
            fire();
        }
        t = end;
    }
    // Lets the drill run on until nothing is due any more (finished, or held by the pause).
    void runUntilIdle(int limit = 10'000'000)
    {
        while (deadline && limit-- > 0) {
            t = std::max(t, *deadline);
            fire();
        }
    }

private:
    void fire()
    {
        auto wake = std::exchange(m_wake, nullptr);
        deadline.reset();
        ++wakes;
        wake();
    }
    std::function<void()> m_wake;
};

struct FakeControls final : Controls {
    int option = 0; // the selected option button, -1 for none
    QString combo1 = QStringLiteral("1.0");
    QString combo2 = QStringLiteral("10");
    int16_t check1 = 0;
    int16_t check2 = 0;

    bool Option1(int index) const override { return index == option; }
    QString Combo1() const override { return combo1; }
    QString Combo2() const override { return combo2; }
    int16_t Check1() const override { return check1; }
    int16_t Check2() const override { return check2; }
};

// A Number in a failed comparison: its kind and value.
template <> inline char *QTest::toString(const Number &n)
{
    static constexpr const char *Kinds[] = {"int16", "int32", "float", "double"};
    const QByteArray text =
        QByteArray(Kinds[n.index()]) + ' ' + QByteArray::number(toDouble(n), 'g', 17);
    return qstrdup(text.constData());
}

// The largest value a draw can take.
inline constexpr float LargestDraw = SeededRandom::Largest;

// What the drill did, in order: "cue", and "wait <ms>" with the captions at that moment.
struct Rig {
    FakeClock clock;
    FakeControls controls;
    std::deque<float> draws;
    bool drewTooOften = false;
    int cues = 0;
    QStringList trace;
    std::function<float()> fallback; // draws once the script is used up, if set

    Drill drill{Drill::Seams{&controls, &clock, [this] { return draw(); },
                             [this] {
                                 ++cues;
                                 trace << QStringLiteral("cue");
                             }}};

    Rig()
    {
        drill.runs.setWaitObserver(
            [this](int32_t ms) {
                trace << QStringLiteral("wait %1").arg(ms);
                waits.push_back(ms);
                promptAtWait << drill.board.caption(Slot::Label3);
                lineAtWait << drill.board.caption(Slot::Label2_0);
            },
            nullptr);
    }

    // Pushes question and runs it to its end, the trace started afresh with it: what the test set
    // up beforehand is not in it. Says what went wrong with the scripted draws (see scriptTrouble).
    QString ask(Task (*question)(Drill &))
    {
        trace.clear();
        drill.runs.push(question(drill));
        clock.runUntilIdle();
        return scriptTrouble();
    }

    // Nothing once the drill is idle, having used up the scripted draws and asked for none more;
    // else what is wrong.
    QString scriptTrouble() const
    {
        if (!drill.runs.idle())
            return QStringLiteral("the drill is still running");
        if (!draws.empty())
            return QStringLiteral("%1 scripted draws are left").arg(draws.size());
        if (drewTooOften)
            return QStringLiteral("more draws than the script were asked for");
        return {};
    }

    // A stuck source: every draw from now on gives v, and is counted in stuckDraws.
    void stickAt(float v)
    {
        fallback = [this, v] {
            ++stuckDraws;
            return v;
        };
    }
    int stuckDraws = 0;

    bool traceDraws = false; // each draw is "draw" in the trace

    float draw()
    {
        if (traceDraws)
            trace << QStringLiteral("draw");
        if (draws.empty()) {
            if (fallback)
                return fallback();
            drewTooOften = true;
            return 0;
        }
        const float v = draws.front();
        draws.pop_front();
        return v;
    }

    std::vector<int32_t> waits;
    QStringList promptAtWait; // Label3 as each wait began
    QStringList lineAtWait;   // Label2_0 as each wait began

    QString caption(Slot s) const { return drill.board.caption(s); }
    float left(Slot s) const { return drill.board.left(s); }
    bool visible(Slot s) const { return drill.board.visible(s); }
};

// Draws from a script that show in the trace among the cues and waits, and the moment the answer
// line is written. A script that runs out is the test's fault; the spare draws that follow let
// any redraw end.
struct TracingRig : Rig {
    explicit TracingRig(const QList<float> &script)
    {
        draws.assign(script.begin(), script.end());
        traceDraws = true;
        fallback = [this] {
            drewTooOften = true;
            return (++spare % 2) != 0 ? 0.1f : 0.5f;
        };
        QObject::connect(&drill.board, &Board::changed, [this](Slot s) {
            if (s == Slot::Label4_0 && !drill.board.caption(s).isEmpty())
                trace << QStringLiteral("answer");
        });
    }
    int spare = 0;
};

// A drill session on the fake clock, the plain controls and scripted draws, as the window would
// hand it its parts; drill and clock are the session's own. Once the script is used up the draws
// come from a seeded source, so that any run can end, and drewTooOften says so.
struct SessionRig {
    FakeControls controls;
    std::deque<float> draws;
    bool drewTooOften = false;
    SeededRandom spare{1};

private:
    std::unique_ptr<FakeClock> m_clock = std::make_unique<FakeClock>();

public:
    FakeClock &clock = *m_clock;
    DrillSession session{DrillSession::Parts{&controls, std::move(m_clock),
                                             [this] {
                                                 if (draws.empty()) {
                                                     drewTooOften = true;
                                                     return spare();
                                                 }
                                                 const float v = draws.front();
                                                 draws.pop_front();
                                                 return v;
                                             },
                                             nullptr, nullptr}};
    Drill &drill = session.drill();
};

// The signed value of a text the board shows after a fixed head: "-" and full-width digits.
inline int ShownValue(const QString &text, qsizetype head)
{
    return int(TextValue(QStringView(text).mid(head)));
}

// The answer slots as a question leaves them: the answer line, and the stacked fraction's
// numerator and denominator at their Lefts, or both labels hidden when there is no fraction.
inline void CompareAnswerSlots(const Rig &rig, const QString &line,
                               const QStringList &fraction = {}, float numeratorLeft = 0,
                               float denominatorLeft = 0)
{
    QCOMPARE(rig.caption(Slot::Label4_0), line);
    const bool stacked = !fraction.isEmpty();
    QCOMPARE(rig.visible(Slot::Label4_1), stacked);
    QCOMPARE(rig.visible(Slot::Label4_2), stacked);
    if (!stacked)
        return;
    QCOMPARE(rig.caption(Slot::Label4_1), fraction[0]);
    QCOMPARE(rig.caption(Slot::Label4_2), fraction[1]);
    QCOMPARE(rig.left(Slot::Label4_1), numeratorLeft);
    QCOMPARE(rig.left(Slot::Label4_2), denominatorLeft);
}

// A y answer given as "p" or "p/q": on the answer line alone, or stacked over the bar, in the
// places of a positive or a negative answer.
inline void CompareYAnswer(const Rig &rig, const QString &cell, bool negative)
{
    const QStringList parts = cell.split(u'/');
    if (parts.size() == 1) {
        CompareAnswerSlots(rig, (negative ? QStringLiteral(" ｙ = -") : QStringLiteral(" ｙ = ")) +
                                    wideDigits(parts[0].toInt()));
        return;
    }
    CompareAnswerSlots(rig, negative ? QStringLiteral(" ｙ = -－") : QStringLiteral(" ｙ = －"),
                       {wideDigits(parts[0].toInt()), wideDigits(parts[1].toInt())},
                       negative ? 885.0f : 835.0f, negative ? 930.0f : 880.0f);
}

// The formula a direct y-value question leaves: with lefts (its numerator's and denominator's),
// a unit fraction ±1/d kept as ConstantA 0, FracNum ±1 and FracDen d, with "1" over d shown;
// without, a whole constant kept as a single, the fraction's labels hidden, and FracNum and
// FracDen as the test left them beforehand (7 as an int32, 9 as a double).
inline void CompareDirectYFormula(const Rig &rig, double constant, int fracNum,
                                  const QList<float> &lefts, const QString &denominator)
{
    const bool fraction = !lefts.isEmpty();
    QCOMPARE(rig.visible(Slot::Label2_1), fraction);
    QCOMPARE(rig.visible(Slot::Label2_2), fraction);
    if (fraction) {
        // Each compared with its kind: a Number equals another of the same kind only.
        QCOMPARE(rig.drill.ConstantA, Number(int16_t(0)));
        QCOMPARE(rig.drill.FracNum, Number(int16_t(fracNum)));
        QVERIFY(std::holds_alternative<float>(rig.drill.FracDen));
        QCOMPARE(WideText(rig.drill.FracDen), denominator);
        QCOMPARE(rig.caption(Slot::Label2_1), QStringLiteral("1")); // the half-width one
        QCOMPARE(rig.caption(Slot::Label2_2), denominator);
        QCOMPARE(rig.left(Slot::Label2_1), lefts[0]);
        QCOMPARE(rig.left(Slot::Label2_2), lefts[1]);
    } else {
        QCOMPARE(rig.drill.ConstantA, Number(float(constant)));
        QCOMPARE(rig.drill.FracNum, Number(int32_t(7)));
        QCOMPARE(rig.drill.FracDen, Number(9.0));
    }
}
