// 比例 / ｙの値f with scripted draws: the formula drawn at the first question of a run and kept
// after it, an x that never repeats the previous magnitude, and its answers (every lowest-terms
// answer of directYAnswer() is in tst_answers).
#include "questions/questions.h"
#include "rig.h"
#include "run/drillrun.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// One question's trace: the draws of the formula (if any), its cue, the draws of x, the waits.
QStringList expectedTrace(int formulaDraws, int xDraws, bool answered)
{
    // xDraws includes the draw of the sign, so a question that needs no redraw has 2: one
    // magnitude and one sign.
    QStringList t;
    for (int i = 0; i < formulaDraws; ++i)
        t << u"draw"_s;
    // The first cue stands between the draws of the formula and those of x; a later question of a
    // run starts with it.
    t << u"cue"_s;
    for (int i = 0; i < xDraws; ++i)
        t << u"draw"_s;
    t << u"wait 1000"_s << u"cue"_s << u"wait 1000"_s << u"cue"_s << u"wait 1000"_s;
    if (answered)
        t << u"answer"_s;
    // The closing wait comes whether or not an answer was shown, and has no cue.
    t << u"wait 1000"_s;
    return t;
}

QStringList promptSteps(const QString &prompt)
{
    // One entry for each of the four waits. The prompt passed in already ends in one dot, so the
    // dots run 1, 2, 3, 3: the last wait adds none.
    return {prompt, prompt + u"・"_s, prompt + u"・・"_s, prompt + u"・・"_s};
}

// The draw that gives x = m, from floor(r * 7).
float drawForX(int m)
{
    // The middle of the interval for m keeps float rounding away from its edges: m = 2 gives 2.5 /
    // 7, and times 7 that is 2.5 again, whose floor is 2.
    return (float(m) + 0.5f) / 7;
}

} // namespace

// The tests lead from one question to whole runs. Single questions set QuestionNo and LastValueX
// by hand: QuestionNo 1 draws a formula, a later number keeps the one in the drill and on the
// board. Runs go through drillRun with option 9 and carry LastValueX from question to question and
// into the next run. A first question takes three draws for the formula, then magnitudes of x
// until one differs from that of LastValueX, then the sign of x. Scripted draws pin down single
// cases; a seeded source and a stuck one cover the redraw.
class TestAskYValueFDirect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstQuestion_data();
    void firstQuestion();
    void laterQuestionKeepsTheFormula();
    void runKeepsItsFormulaAndTheNextDrawsAnew();
    void lastValueXIsWrittenAtTheVeryEnd();
    void seededRunsNeverRepeatTheMagnitude();
    void redrawEndsWhateverTheDraws_data();
    void redrawEndsWhateverTheDraws();
};

void TestAskYValueFDirect::firstQuestion_data()
{
    QTest::addColumn<QList<float>>("draws");
    // Only its magnitude counts: -4 bars both 4 and -4 from being the next x.
    QTest::addColumn<int>("lastX"); // LastValueX before the question
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("constant");
    // A fraction: FracNum, the Lefts of numerator and denominator and the denominator's text.
    QTest::addColumn<int>("fracNum");
    // Both are further right under a minus: 360 and 408 against 315 and 358.
    QTest::addColumn<QList<float>>("lefts");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("answer");
    // A fractional answer: its numerator and denominator texts and their Lefts.
    QTest::addColumn<QStringList>("answerFraction");
    QTest::addColumn<QList<float>>("answerLefts");

    // Whole constants carry the empty `none` for their Lefts, and answers without a fraction the
    // empty `whole` for their texts.
    const QList<float> none;
    const QStringList whole;
    // 0.5 is below 0.7, so the constant is whole; floor(0.35 * 6) + 1 = 3, and 0.9 makes it
    // positive. Then come x's magnitude 2 and its sign draw 0.1, which is under 0.4 and so a
    // minus.
    QTest::newRow("3 at x -2") << QList<float>{0.5f, 0.35f, 0.9f, drawForX(2), 0.1f} << 0 << true
                               << u"ｙ = ３χ"_s << 3.0 << 0 << none << QString() << -2
                               << u"χ = -２ のとき ・"_s << u" ｙ = -６"_s << whole << none;
    // With LastValueX at 0 the two magnitude draws of 0.0 are both refused; 0.15 * 7 = 1.05 then
    // gives 1.
    QTest::newRow("1 has no blank; the first x after start-up is never 0")
        << QList<float>{0.0f, 0.0f, LargestDraw, 0.0f, 0.0f, 0.15f, LargestDraw} << 0 << true
        << u"ｙ =χ"_s << 1.0 << 0 << none << QString() << 1 << u"χ = １ のとき ・"_s
        << u" ｙ = １"_s << whole << none;
    QTest::newRow("-1 at x -6 from the largest draw")
        << QList<float>{0.3f, 0.1f, 0.0f, LargestDraw, 0.0f} << 0 << true << u"ｙ = -χ"_s << -1.0
        << 0 << none << QString() << -6 << u"χ = -６ のとき ・"_s << u" ｙ = ６"_s << whole << none;
    QTest::newRow("-3 at x -2 gives 6")
        << QList<float>{0.2f, 0.35f, 0.3999999f, drawForX(2), 0.2f} << 0 << true << u"ｙ = -３χ"_s
        << -3.0 << 0 << none << QString() << -2 << u"χ = -２ のとき ・"_s << u" ｙ = ６"_s << whole
        << none;
    QTest::newRow("-3 at x 2 gives -6")
        << QList<float>{0.2f, 0.35f, 0.0f, drawForX(2), 0.4f} << 0 << true << u"ｙ = -３χ"_s << -3.0
        << 0 << none << QString() << 2 << u"χ = ２ のとき ・"_s << u" ｙ = -６"_s << whole << none;
    QTest::newRow("-5 at x 4") << QList<float>{0.6999999f, 0.7f, 0.1f, drawForX(4), 0.5f} << 0
                               << true << u"ｙ = -５χ"_s << -5.0 << 0 << none << QString() << 4
                               << u"χ = ４ のとき ・"_s << u" ｙ = -２０"_s << whole << none;
    // The first two magnitudes are both 4 and are refused because of the -4 before; the third, 2,
    // is taken.
    QTest::newRow("6 after an inverse question's x -4: 4 is drawn again")
        << QList<float>{0.0f, LargestDraw, LargestDraw, drawForX(4), drawForX(4), drawForX(2), 0.9f}
        << -4 << true << u"ｙ = ６χ"_s << 6.0 << 0 << none << QString() << 2
        << u"χ = ２ のとき ・"_s << u" ｙ = １２"_s << whole << none;
    // The sign draw 0.0 asks for a minus, but neither the prompt nor the answer may show a
    // negative zero.
    QTest::newRow("x 0 drawn negative after x 5")
        << QList<float>{0.1f, 0.5f, 0.5f, 0.0f, 0.0f} << 5 << true << u"ｙ = ４χ"_s << 4.0 << 0
        << none << QString() << 0 << u"χ = ０ のとき ・"_s << u" ｙ = ０"_s << whole << none;
    // x goes no further than 6, so a previous 12 can match no magnitude and the first draw is
    // taken.
    QTest::newRow("a previous x beyond 6 excludes nothing")
        << QList<float>{0.1f, 0.5f, 0.5f, drawForX(5), 0.5f} << -12 << true << u"ｙ = ４χ"_s << 4.0
        << 0 << none << QString() << 5 << u"χ = ５ のとき ・"_s << u" ｙ = ２０"_s << whole << none;
    QTest::newRow("whole, answers off")
        << QList<float>{0.5f, 0.5f, 0.5f, 0.15f, 0.5f} << 0 << false << u"ｙ = ４χ"_s << 4.0 << 0
        << none << QString() << 1 << u"χ = １ のとき ・"_s << QString() << whole << none;

    // From 0.7 on the constant is a fraction, with the sign drawn before the denominator: 0.0
    // gives a minus and floor(0.5 * 4) + 2 = 4. The answer is 6/4 brought to 3/2.
    QTest::newRow("-1/4 at x -6 gives 3/2")
        << QList<float>{0.7f, 0.0f, 0.5f, 0.9f, 0.0f} << 0 << true << u"ｙ = -－χ"_s << 0.0 << -1
        << QList<float>{360, 408} << u"４"_s << -6 << u"χ = -６ のとき ・"_s << u" ｙ = －"_s
        << QStringList{u"３"_s, u"２"_s} << QList<float>{835, 880};
    // The negative answer has its numerator and denominator 50 further right than the positive one
    // above.
    QTest::newRow("+1/4 at x -6 gives -3/2")
        << QList<float>{0.8f, 0.5f, 0.5f, 0.9f, 0.1f} << 0 << true << u"ｙ = －χ"_s << 0.0 << 1
        << QList<float>{315, 358} << u"４"_s << -6 << u"χ = -６ のとき ・"_s << u" ｙ = -－"_s
        << QStringList{u"３"_s, u"２"_s} << QList<float>{885, 930};
    // 2/2 comes out as the whole answer １, with no fraction labels.
    QTest::newRow("1/2 at x 2 gives 1, the smallest denominator")
        << QList<float>{0.75f, 0.4f, 0.0f, drawForX(2), 0.5f} << 0 << true << u"ｙ = －χ"_s << 0.0
        << 1 << QList<float>{315, 358} << u"２"_s << 2 << u"χ = ２ のとき ・"_s << u" ｙ = １"_s
        << whole << none;
    QTest::newRow("-1/3 at x 6 gives -2, the largest draws")
        << QList<float>{LargestDraw, 0.3999999f, 0.3f, LargestDraw, LargestDraw} << 0 << true
        << u"ｙ = -－χ"_s << 0.0 << -1 << QList<float>{360, 408} << u"３"_s << 6
        << u"χ = ６ のとき ・"_s << u" ｙ = -２"_s << whole << none;
    // The magnitude 1 is refused after x = -1, although the sign to be drawn could have made it a
    // different x.
    QTest::newRow("1/5 from the largest draws, x redrawn past 1")
        << QList<float>{0.9f, LargestDraw, LargestDraw, drawForX(1), drawForX(3), 0.3f} << -1
        << true << u"ｙ = －χ"_s << 0.0 << 1 << QList<float>{315, 358} << u"５"_s << -3
        << u"χ = -３ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"３"_s, u"５"_s}
        << QList<float>{885, 930};
    QTest::newRow("fraction, answers off")
        << QList<float>{0.7f, 0.4f, 0.3f, drawForX(3), 0.5f} << 0 << false << u"ｙ = －χ"_s << 0.0
        << 1 << QList<float>{315, 358} << u"３"_s << 3 << u"χ = ３ のとき ・"_s << QString()
        << whole << none;
}

void TestAskYValueFDirect::firstQuestion()
{
    QFETCH(QList<float>, draws);
    QFETCH(int, lastX);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    QFETCH(double, constant);
    QFETCH(int, fracNum);
    QFETCH(QList<float>, lefts);
    QFETCH(QString, denominator);
    QFETCH(int, x);
    QFETCH(QString, prompt);
    QFETCH(QString, answer);
    QFETCH(QStringList, answerFraction);
    QFETCH(QList<float>, answerLefts);

    TracingRig rig(draws);
    rig.controls.check1 = answers ? 1 : 0;
    rig.drill.QuestionNo = 1;
    // Set before the question starts, since the redraw compares against it.
    rig.drill.LastValueX = int16_t(lastX);
    // Left by earlier runs: a whole constant leaves them as they are.
    rig.drill.FracNum = int32_t(7);
    rig.drill.FracDen = 9.0;
    // The previous question's answer, cleared before anything else.
    rig.drill.board.setCaption(Slot::Label4_0, u" ｙ = －"_s);
    rig.drill.board.show(Slot::Label4_1);
    rig.drill.board.show(Slot::Label4_2);
    QCOMPARE(rig.ask(AskYValueFDirect), QString());

    // Whatever the row scripts beyond the formula's three draws belongs to x: 2 draws as a rule, 4
    // in the row where 0 is refused twice.
    QCOMPARE(rig.trace, expectedTrace(3, int(draws.size()) - 3, answers));
    QCOMPARE(rig.promptAtWait, promptSteps(prompt));
    QCOMPARE(rig.lineAtWait, (QStringList{line, line, line, line}));

    CompareDirectYFormula(rig, constant, fracNum, lefts, denominator);
    // ValueX ends up as a float, while LastValueX below is an int16_t copy of it.
    QVERIFY(std::holds_alternative<float>(rig.drill.ValueX));
    QCOMPARE(toDouble(rig.drill.ValueX), double(x));
    QCOMPARE(rig.drill.LastValueX, int16_t(x));
    // The question does not move the number on by itself.
    QCOMPARE(rig.drill.QuestionNo, int64_t(1));

    // value() gives 0 for a missing element, so rows without an answer fraction can pass their
    // empty list.
    CompareAnswerSlots(rig, answer, answerFraction, answerLefts.value(0), answerLefts.value(1));
}

void TestAskYValueFDirect::laterQuestionKeepsTheFormula()
{
    // LastValueX is -2 below, so the 2 is refused and the 6 taken; 0.5 makes it positive.
    TracingRig rig({drawForX(2), drawForX(6), 0.5f}); // 2 again, then 6
    rig.controls.check1 = 1;
    Drill &d = rig.drill;
    Board &b = d.board;
    // The formula of the run's first question, -1/3, and that question's answer.
    d.QuestionNo = 2;
    d.LastValueX = -2;
    // An int16_t 0 is how a fraction leaves ConstantA; the value itself is in FracNum and FracDen.
    d.ConstantA = int16_t(0);
    d.FracNum = int16_t(-1);
    d.FracDen = 3.0f;
    b.setCaption(Slot::Label2_0, u"ｙ = -－χ"_s);
    b.setCaption(Slot::Label2_1, u"1"_s);
    b.setCaption(Slot::Label2_2, u"３"_s);
    b.setLeft(Slot::Label2_1, 360);
    b.setLeft(Slot::Label2_2, 408);
    b.setCaption(Slot::Label4_0, u" ｙ = －"_s);
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    // Drops whatever the preparation above left in the trace, so that the comparison starts with
    // the question's own cue.
    rig.trace.clear();
    d.runs.push(AskYValueFDirect(d));
    // Cleared at once; the cue comes before x is drawn.
    QCOMPARE(rig.caption(Slot::Label4_0), QString());
    QVERIFY(!rig.visible(Slot::Label4_1));
    QVERIFY(!rig.visible(Slot::Label4_2));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.scriptTrouble(), QString());
    // No draw for the formula; the three are the refused 2, the 6 and the sign.
    QCOMPARE(rig.trace, expectedTrace(0, 3, true));
    QCOMPARE(rig.promptAtWait, promptSteps(u"χ = ６ のとき ・"_s));

    QCOMPARE(rig.caption(Slot::Label2_0), u"ｙ = -－χ"_s);
    QCOMPARE(rig.caption(Slot::Label2_2), u"３"_s);
    QCOMPARE(rig.left(Slot::Label2_1), 360.0f);
    QCOMPARE(rig.left(Slot::Label2_2), 408.0f);
    QVERIFY(std::holds_alternative<int16_t>(d.ConstantA));
    // std::get also checks the type: had the question written the formula again with another one,
    // it would throw.
    QCOMPARE(std::get<int16_t>(d.FracNum), int16_t(-1));
    QCOMPARE(std::get<float>(d.FracDen), 3.0f);
    // -1/3 at x = 6 is -2, a whole answer, so the fraction labels stay hidden.
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = -２"_s);
    QVERIFY(!rig.visible(Slot::Label4_1));
    QCOMPARE(d.LastValueX, int16_t(6));
}

void TestAskYValueFDirect::runKeepsItsFormulaAndTheNextDrawsAnew()
{
    // The order is the test: one draw too many or too few shifts the meaning of all that follow
    // it.
    TracingRig rig({
        // First run: 2, then x 2, 3 (after a 2 drawn again), 0 (after a 3 drawn again).
        0.5f,
        0.2f,
        0.9f,
        drawForX(2),
        0.9f,
        drawForX(2),
        drawForX(3),
        0.0f,
        drawForX(3),
        drawForX(0),
        0.0f,
        // Second run: -1/5 drawn anew; the 0 that ended the first run is drawn again.
        0.7f,
        0.0f,
        LargestDraw,
        drawForX(0),
        drawForX(4),
        0.5f,
        drawForX(1),
        0.2f,
    });
    rig.controls.option = 9;
    rig.controls.combo2 = u"3"_s;
    rig.controls.check1 = 1;
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    // Three questions with four waits each, all showing the same formula.
    QCOMPARE(rig.lineAtWait, QStringList(12, u"ｙ = ２χ"_s));
    QCOMPARE(rig.promptAtWait.mid(0, 4), promptSteps(u"χ = ２ のとき ・"_s));
    QCOMPARE(rig.promptAtWait.mid(4, 4), promptSteps(u"χ = -３ のとき ・"_s));
    QCOMPARE(rig.promptAtWait.mid(8, 4), promptSteps(u"χ = ０ のとき ・"_s));
    QCOMPARE(toDouble(rig.drill.ConstantA), 2.0);
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = ０"_s);
    QCOMPARE(rig.drill.LastValueX, int16_t(0));

    // The rig is kept as it is, so LastValueX is still 0 and the lists go on growing; the second
    // run's entries start at index 12.
    rig.controls.combo2 = u"2"_s;
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.scriptTrouble(), QString());
    QCOMPARE(rig.lineAtWait.mid(12), QStringList(8, u"ｙ = -－χ"_s));
    QCOMPARE(rig.promptAtWait.mid(12, 4), promptSteps(u"χ = ４ のとき ・"_s));
    QCOMPARE(rig.promptAtWait.mid(16, 4), promptSteps(u"χ = -１ のとき ・"_s));
    QCOMPARE(rig.caption(Slot::Label2_2), u"５"_s);
    QCOMPARE(rig.left(Slot::Label2_1), 360.0f);
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = －"_s); // -1/5 at x -1
    QCOMPARE(rig.caption(Slot::Label4_1), u"１"_s);
    QCOMPARE(rig.caption(Slot::Label4_2), u"５"_s);
    QCOMPARE(rig.drill.LastValueX, int16_t(-1));
    // Three cues for each of the 3 + 2 questions.
    QCOMPARE(rig.cues, 15);
}

void TestAskYValueFDirect::lastValueXIsWrittenAtTheVeryEnd()
{
    TracingRig rig({0.5f, 0.35f, 0.9f, drawForX(5), 0.1f}); // 3 at x -5
    rig.drill.QuestionNo = 1;
    rig.drill.LastValueX = 3;
    rig.drill.runs.push(AskYValueFDirect(rig.drill));
    rig.clock.advance(3000); // three waits done; the last has begun
    QCOMPARE(rig.waits.size(), std::size_t(4));
    // The new x is already in ValueX while LastValueX still holds the old one: the two differ
    // until the last wait is over.
    QCOMPARE(toDouble(rig.drill.ValueX), -5.0);
    QCOMPARE(rig.drill.LastValueX, int16_t(3));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.drill.LastValueX, int16_t(-5));

    // It is the x in the drill's state at that moment: a run started during the last wait may
    // have left another question's there.
    TracingRig nested({0.5f, 0.35f, 0.9f, drawForX(5), 0.1f});
    nested.drill.QuestionNo = 1;
    nested.drill.runs.push(AskYValueFDirect(nested.drill));
    nested.clock.advance(3000);
    // Stands in for the other run. -12 lies outside this question's own range, so finding it in
    // LastValueX shows that ValueX is read only after the wait.
    nested.drill.ValueX = int16_t(-12);
    nested.clock.runUntilIdle();
    QCOMPARE(nested.drill.LastValueX, int16_t(-12));
}

void TestAskYValueFDirect::seededRunsNeverRepeatTheMagnitude()
{
    Rig rig;
    // A fixed seed makes the same draws on each execution, so a failure can be repeated.
    SeededRandom random(777);
    rig.fallback = [&random] { return random(); };
    rig.controls.option = 9;
    rig.controls.combo2 = u"7"_s;
    rig.controls.check1 = 1;
    rig.controls.check2 = 1;
    // The x of every question, read off its prompt as it is first written.
    QList<int> xs;
    QObject::connect(&rig.drill.board, &Board::changed, [&rig, &xs](Slot s) {
        // Only the one-dot form ends like this; the forms with two and three dots do not match, so
        // each question is counted once.
        const QString prompt = rig.drill.board.caption(Slot::Label3);
        if (s == Slot::Label3 && prompt.endsWith(u"のとき ・"_s)) {
            // QVERIFY returns from the lambda only: the test is marked as failed but runs on,
            // without this x in the list.
            QVERIFY(!prompt.startsWith(u"χ = -０"_s));
            // Skips the four characters "χ = " in front of the number.
            xs << int(TextValue(QStringView(prompt).mid(4)));
        }
    });
    constexpr int runs = 150;
    std::set<int> seen;
    for (int run = 0; run < runs; ++run) {
        // lineAtWait is not emptied between runs, so this marks where the new run begins.
        const qsizetype before = rig.lineAtWait.size();
        rig.drill.runs.push(drillRun(rig.drill));
        rig.clock.runUntilIdle();
        QVERIFY(rig.drill.runs.idle());
        // One formula for the whole run.
        const QStringList lines = rig.lineAtWait.mid(before);
        // 7 questions with 4 waits each. Checked before lines.first(), which needs a list that is
        // not empty.
        QCOMPARE(lines.size(), qsizetype(28));
        QCOMPARE(lines, QStringList(28, lines.first()));
        QCOMPARE(rig.drill.LastValueX, int16_t(xs.last()));
    }
    QCOMPARE(xs.size(), qsizetype(7 * runs));
    // LastValueX is 0 before the first question, which rules out a first x of 0.
    QVERIFY(xs.first() != 0);
    // The pairs also cross from one run to the next: xs[6] ends the first run and xs[7] opens the
    // second.
    for (qsizetype i = 1; i < xs.size(); ++i)
        QVERIFY2(std::abs(xs[i]) != std::abs(xs[i - 1]), qPrintable(QString::number(i)));
    for (int x : xs) {
        QVERIFY(x >= -6 && x <= 6);
        seen.insert(x);
    }
    // -6 to 6 with a single 0: each possible x has turned up.
    QCOMPARE(int(seen.size()), 13);
    QCOMPARE(rig.cues, 0); // muted throughout
}

void TestAskYValueFDirect::redrawEndsWhateverTheDraws_data()
{
    QTest::addColumn<float>("draw"); // every draw
    QTest::addColumn<int>("last");
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("prompt");

    // A stuck source hits the excluded x every time; the next x is taken.
    QTest::newRow("always 0, after x = 0") << 0.0f << 0 << -1.0f << u"χ = -１ のとき ・・・"_s;
    // The magnitude after 6 wraps round to 0. In the row above, 0 is followed by 1, and the sign
    // draw of 0.0 makes it -1.
    QTest::newRow("always the largest, after x = -6")
        << LargestDraw << -6 << 0.0f << u"χ = ０ のとき ・・・"_s;
}

void TestAskYValueFDirect::redrawEndsWhateverTheDraws()
{
    QFETCH(float, draw);
    QFETCH(int, last);
    QFETCH(float, x);
    QFETCH(QString, prompt);

    Rig rig;
    rig.stickAt(draw);
    rig.drill.LastValueX = int16_t(last);
    rig.drill.QuestionNo = 1;
    rig.drill.runs.push(AskYValueFDirect(rig.drill));
    // Without a limit on the redraws this would not return, as a stuck source never leaves the
    // refused magnitude.
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    // Compares the type held along with the value: x is a float, so ValueX must hold one too.
    QCOMPARE(rig.drill.ValueX, Number(x));
    QCOMPARE(rig.caption(Slot::Label3), prompt);
    QCOMPARE(rig.drill.LastValueX, int16_t(x));
    // 68 in all. After 64 refused magnitudes the next one is taken without a further draw, and the
    // sign is still drawn.
    QCOMPARE(rig.stuckDraws, 3 + 64 + 1); // the formula's three draws, the draws of x, its sign
}

QTEST_APPLESS_MAIN(TestAskYValueFDirect)
#include "tst_askyvaluefdirect.moc"
