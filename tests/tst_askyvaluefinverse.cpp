// 反比例 / ｙの値f with scripted draws: the formula drawn at the first question of a run only, x
// never of the magnitude of the previous f-kind x, and the answer from the value tables.
#include "questions/questions.h"
#include "rig.h"
#include "run/drillrun.h"
#include "tables/inversetables.h"

#include <QTest>

#include <cstdlib>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One question's log: three cues, one for each step of the reveal, with a one-second wait after
// each, then a last wait after the answer step. Draws leave no entry here, so the same seven
// entries hold however often a column is drawn again.
const QStringList QuestionTrace{u"cue"_s, u"wait 1000"_s, u"cue"_s,      u"wait 1000"_s,
                                u"cue"_s, u"wait 1000"_s, u"wait 1000"_s};

// The formula a first question of row 4 with a = -9 leaves on the board.
void formulaOfMinusNine(Rig &rig)
{
    // Sets by hand what a first question would have drawn and shown, so a later question can be
    // tested without spending draws on the formula. Board and state have to agree: the minus
    // stands in Label2_0 before the bar, Label2_1 holds only the magnitude, and ConstantA carries
    // the sign.
    Board &b = rig.drill.board;
    b.setCaption(Slot::Label2_0, u"ｙ = -－"_s);
    b.show(Slot::Label2_1);
    b.show(Slot::Label2_2);
    b.setCaption(Slot::Label2_1, u"９"_s);
    b.setCaption(Slot::Label2_2, u"χ"_s);
    // 360 and 390 go with the line that has a minus before its bar; a positive a has its numerator
    // and χ at 315 and 340.
    b.setLeft(Slot::Label2_1, 360);
    b.setLeft(Slot::Label2_2, 390);
    rig.drill.TableRow = 4;
    rig.drill.ConstantA = int16_t(-9);
}

} // namespace

// Each test function builds its own Rig, so the board, LastValueX and the draw script do not leak
// from one case into the next. The scripted cases fix the draws and so can name exact results; the
// last one takes seeded draws and checks properties that must hold for whatever comes up.
class TestAskYValueFInverse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstQuestion_data();
    void firstQuestion();
    void laterQuestionsKeepTheFormula_data();
    void laterQuestionsKeepTheFormula();
    void redrawEndsWhateverTheDraws_data();
    void redrawEndsWhateverTheDraws();
    void runsKeepOneFormulaAndCarryTheLastX();
    void neverRepeatsTheLastMagnitudeOverManySeededRuns();
};

// The draws are spent in this order: row of a, sign of a, column of x (again while it hits the
// excluded magnitude), sign of x. The expected values fit row = floor(r * 7), column = 1 + floor(r
// * 6) and a minus for r below 0.4. So 0.6, 0.4, 0.4, 0.0 give row 4 (a = 9), plus, column 3 (x =
// 6) and minus. A changed order breaks nearly the whole table.
void TestAskYValueFInverse::firstQuestion_data()
{
    QTest::addColumn<int>("last"); // LastValueX before the question
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("numerator"); // |a| above the formula's bar
    QTest::addColumn<QString>("prompt");    // Label3 at the first wait
    QTest::addColumn<QString>("answer");
    // For a fractional answer: its numerator and denominator, and their Left.
    QTest::addColumn<QStringList>("fraction");
    QTest::addColumn<float>("fractionLeft");

    constexpr float L = LargestDraw;
    const QStringList whole;
    QTest::newRow("a = 12, x = 12: y = 1")
        << 0 << QList<float>{L, 0.5f, L, 0.5f} << true << 6 << 6 << 12 << 12 << u"ｙ = －"_s
        << u"１２"_s << u"χ = １２ のとき ・"_s << u" ｙ = １"_s << whole << 0.0f;
    QTest::newRow("a = 12, x = -3: y = -4")
        << 0 << QList<float>{L, 0.4f, 0.4f, 0.0f} << true << 6 << 3 << 12 << -3 << u"ｙ = －"_s
        << u"１２"_s << u"χ = -３ のとき ・"_s << u" ｙ = -４"_s << whole << 0.0f;
    // Holds the boundary of the sign draw: 0.3999999 still makes x negative, while the 0.4 for a
    // in the row above already gives a plus.
    QTest::newRow("a = -12, x = -3: y = 4")
        << 0 << QList<float>{L, 0.0f, 0.4f, 0.3999999f} << true << 6 << 3 << -12 << -3
        << u"ｙ = -－"_s << u"１２"_s << u"χ = -３ のとき ・"_s << u" ｙ = ４"_s << whole << 0.0f;
    // 9 / -6 is reduced by 3 to -3/2. The minus goes into the line before the bar, so the two
    // fraction texts stay unsigned, and the numerator stands at 885 instead of the 835 of a
    // positive fraction.
    QTest::newRow("a = 9, x = -6: minus 3 over 2")
        << 0 << QList<float>{0.6f, 0.4f, 0.4f, 0.0f} << true << 4 << 3 << 9 << -6 << u"ｙ = －"_s
        << u"９"_s << u"χ = -６ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"３"_s, u"２"_s}
        << 885.0f;
    QTest::newRow("a = 10, x = 15: 2 over 3")
        << 0 << QList<float>{0.75f, 0.5f, 0.7f, 0.5f} << true << 5 << 5 << 10 << 15 << u"ｙ = －"_s
        << u"１０"_s << u"χ = １５ のとき ・"_s << u" ｙ = －"_s << QStringList{u"２"_s, u"３"_s}
        << 835.0f;
    QTest::newRow("a = 8, x = 10: 4 over 5")
        << 0 << QList<float>{0.5f, 0.5f, 0.7f, 0.5f} << true << 3 << 5 << 8 << 10 << u"ｙ = －"_s
        << u"８"_s << u"χ = １０ のとき ・"_s << u" ｙ = －"_s << QStringList{u"４"_s, u"５"_s}
        << 835.0f;
    QTest::newRow("a = 10, x = 20: two digits, 1 over 2")
        << 0 << QList<float>{0.75f, 0.5f, L, 0.5f} << true << 5 << 6 << 10 << 20 << u"ｙ = －"_s
        << u"１０"_s << u"χ = ２０ のとき ・"_s << u" ｙ = －"_s << QStringList{u"１"_s, u"２"_s}
        << 835.0f;
    QTest::newRow("a = -2, x = 5: 2 over 5, negative")
        << 0 << QList<float>{0.1f, 0.2f, 0.7f, 0.9f} << true << 0 << 5 << -2 << 5 << u"ｙ = -－"_s
        << u"２"_s << u"χ = ５ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"２"_s, u"５"_s}
        << 885.0f;
    // Five draws instead of four: 0.4 picks column 3, whose x is the excluded 4, so 0.55 is drawn
    // for column 4 and x = 6. The answer 4 / 6 is then reduced to 2/3.
    QTest::newRow("after x = 4 of the direct kind, 4 is drawn again")
        << 4 << QList<float>{0.2f, 0.5f, 0.4f, 0.55f, 0.5f} << true << 1 << 4 << 4 << 6
        << u"ｙ = －"_s << u"４"_s << u"χ = ６ のとき ・"_s << u" ｙ = －"_s
        << QStringList{u"２"_s, u"３"_s} << 835.0f;
    // The last x was negative, yet the positive 12 is refused: the comparison ignores the sign.
    // Two refusals cost two extra draws before 0.0 reaches column 1.
    QTest::newRow("after x = -12, 12 is drawn again twice")
        << -12 << QList<float>{L, 0.5f, L, L, 0.0f, 0.5f} << true << 6 << 1 << 12 << 1
        << u"ｙ = －"_s << u"１２"_s << u"χ = １ のとき ・"_s << u" ｙ = １２"_s << whole << 0.0f;
    QTest::newRow("a last x that is not in the row is no hindrance")
        << 5 << QList<float>{L, 0.5f, 0.4f, 0.5f} << true << 6 << 3 << 12 << 3 << u"ｙ = －"_s
        << u"１２"_s << u"χ = ３ のとき ・"_s << u" ｙ = ４"_s << whole << 0.0f;
    // A LastValueX of 0 excludes nothing, because no x in these rows is 0, so the first column
    // draw stands.
    QTest::newRow("every draw 0, first question since the window opened")
        << 0 << QList<float>{0.0f, 0.0f, 0.0f, 0.0f} << true << 0 << 1 << -2 << -1 << u"ｙ = -－"_s
        << u"２"_s << u"χ = -１ のとき ・"_s << u" ｙ = ２"_s << whole << 0.0f;
    // The third 0 lands on column 1 and its x = 1, which is refused. The redraw of 0.2 gives
    // column 2, the closing 0 makes x negative, and y = -2 / -2 = 1.
    QTest::newRow("every draw 0 after x = 1")
        << 1 << QList<float>{0.0f, 0.0f, 0.0f, 0.2f, 0.0f} << true << 0 << 2 << -2 << -2
        << u"ｙ = -－"_s << u"２"_s << u"χ = -２ のとき ・"_s << u" ｙ = １"_s << whole << 0.0f;
    QTest::newRow("every draw the largest")
        << 0 << QList<float>{L, L, L, L} << true << 6 << 6 << 12 << 12 << u"ｙ = －"_s << u"１２"_s
        << u"χ = １２ のとき ・"_s << u" ｙ = １"_s << whole << 0.0f;
    // Same draws as the ticked -3/2 row above: the formula and the prompt must not depend on
    // check1, only the answer slots do.
    QTest::newRow("answers off, fraction cell")
        << 0 << QList<float>{0.6f, 0.4f, 0.4f, 0.0f} << false << 4 << 3 << 9 << -6 << u"ｙ = －"_s
        << u"９"_s << u"χ = -６ のとき ・"_s << QString() << whole << 0.0f;
    QTest::newRow("answers off, whole cell")
        << 0 << QList<float>{L, 0.4f, 0.4f, 0.0f} << false << 6 << 3 << 12 << -3 << u"ｙ = －"_s
        << u"１２"_s << u"χ = -３ のとき ・"_s << QString() << whole << 0.0f;
}

// Pushes the question itself instead of going through rig.ask, so that the state can be looked at
// during each wait and not just at the end.
void TestAskYValueFInverse::firstQuestion()
{
    QFETCH(int, last);
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, a);
    QFETCH(int, x);
    QFETCH(QString, line);
    QFETCH(QString, numerator);
    QFETCH(QString, prompt);
    QFETCH(QString, answer);
    QFETCH(QStringList, fraction);
    QFETCH(float, fractionLeft);

    Rig rig;
    fillInverseTables(rig.drill);
    Board &b = rig.drill.board;
    // What a previous question may have left.
    b.setCaption(Slot::Label2_0, u"ｙ = ５χ"_s);
    // Visibility is set to the opposite of what the question needs: formula slots hidden, answer
    // slots shown. A question that forgot to show the one or clear the other would fail below.
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setCaption(Slot::Label2_2, u"４"_s);
    b.setCaption(Slot::Label4_0, u" ｙ = ９"_s);
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    // LastValueX and the script must be in place before the push, since the push already runs the
    // question up to its first wait.
    rig.drill.LastValueX = int16_t(last);
    rig.drill.QuestionNo = 1;
    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    rig.drill.runs.push(AskYValueFInverse(rig.drill));

    // Step from wait to wait: the answer slots stay cleared through the three reveal waits, and
    // the last x is kept until the question is over.
    int stops = 0;
    while (rig.clock.deadline) {
        ++stops;
        // The fourth stop is the pause after the answer step, where the slots may hold the answer,
        // so they are left unchecked there.
        if (stops <= 3) {
            QCOMPARE(rig.caption(Slot::Label4_0), QString());
            QVERIFY(!rig.visible(Slot::Label4_1));
            QVERIFY(!rig.visible(Slot::Label4_2));
        }
        QCOMPARE(rig.drill.LastValueX, int16_t(last));
        // Advancing by exactly the time left ends this one wait. A longer step could run through
        // several waits and hide the states between them.
        rig.clock.advance(*rig.clock.deadline - rig.clock.t);
    }
    QCOMPARE(stops, 4);
    QCOMPARE(rig.scriptTrouble(), QString());

    QCOMPARE(rig.trace, QuestionTrace);
    const QString full = prompt + u"・・"_s;
    // The prompt column already ends in the first dot. The second and third steps add one each,
    // and the closing wait adds none, which is why the full text appears twice.
    QCOMPARE(rig.promptAtWait, (QStringList{prompt, prompt + u"・"_s, full, full}));
    QCOMPARE(rig.lineAtWait, (QStringList{line, line, line, line}));

    QCOMPARE(rig.drill.TableRow, int16_t(row));
    QCOMPARE(rig.drill.TableCol, int16_t(col));
    QCOMPARE(rig.drill.ConstantA, Number(int16_t(a)));
    QCOMPARE(rig.drill.ValueX, Number(int16_t(x)));
    QCOMPARE(rig.drill.LastValueX, int16_t(x));
    QVERIFY(std::abs(x) != std::abs(last));

    QVERIFY(rig.visible(Slot::Label2_1));
    QVERIFY(rig.visible(Slot::Label2_2));
    QCOMPARE(rig.caption(Slot::Label2_1), numerator);
    QCOMPARE(rig.caption(Slot::Label2_2), u"χ"_s);
    QCOMPARE(rig.left(Slot::Label2_1), a > 0 ? 315.0f : 360.0f);
    QCOMPARE(rig.left(Slot::Label2_2), a > 0 ? 340.0f : 390.0f);

    // The denominator stands 45 to the right of the numerator, so the table needs to hold only one
    // Left. Rows without a fraction carry 0 there.
    CompareAnswerSlots(rig, answer, fraction, fractionLeft, fractionLeft + 45);
}

void TestAskYValueFInverse::laterQuestionsKeepTheFormula_data()
{
    QTest::addColumn<qint64>("questionNo");
    QTest::newRow("second question") << qint64(2);
    // Being the first question is a matter of QuestionNo being 1, not of its last digit, so 11
    // must keep the formula as 2 does.
    QTest::newRow("eleventh question") << qint64(11);
}

// The formula exists only as what the first question left in the drill and on the board. A later
// question has to read TableRow and ConstantA and leave them alone; a stray formula draw would use
// up the script and shift the remaining draws.
void TestAskYValueFInverse::laterQuestionsKeepTheFormula()
{
    QFETCH(qint64, questionNo);

    Rig rig;
    fillInverseTables(rig.drill);
    formulaOfMinusNine(rig);
    rig.drill.QuestionNo = questionNo;
    rig.drill.LastValueX = 6;
    rig.controls.check1 = 1;
    // No draws for the formula: x = 6 of row 4 again, then x = 3, made negative.
    rig.draws = {0.4f, 0.2f, 0.0f};
    // With a = -9 and the second column draw giving x = -3, the expected answer is y = -9 / -3 =
    // 3, without a sign.
    QCOMPARE(rig.ask(AskYValueFInverse), QString());

    QCOMPARE(rig.trace, QuestionTrace);
    QCOMPARE(rig.caption(Slot::Label2_0), u"ｙ = -－"_s);
    QCOMPARE(rig.caption(Slot::Label2_1), u"９"_s);
    QCOMPARE(rig.left(Slot::Label2_1), 360.0f);
    QCOMPARE(rig.left(Slot::Label2_2), 390.0f);
    QCOMPARE(rig.drill.TableRow, int16_t(4));
    QCOMPARE(rig.drill.ConstantA, Number(int16_t(-9)));
    QCOMPARE(rig.drill.TableCol, int16_t(2));
    QCOMPARE(rig.caption(Slot::Label3), u"χ = -３ のとき ・・・"_s);
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = ３"_s);
    QCOMPARE(rig.drill.LastValueX, int16_t(-3));
    QCOMPARE(rig.drill.QuestionNo, questionNo);
}

// Covers the end of the redraw loop, which scripted draws cannot show because they change sooner
// or later.
void TestAskYValueFInverse::redrawEndsWhateverTheDraws_data()
{
    QTest::addColumn<float>("draw"); // every draw
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("x");

    // A stuck source hits the excluded column every time; the next column of the row is taken.
    QTest::newRow("always 0, after x = 1") << 0.0f << 1 << 2 << -2;
    // The largest draw means column 6, the last one, so the next column wraps round to 1 and x =
    // 1. The sign draw is large too and keeps x positive.
    QTest::newRow("always the largest, after x = -12") << LargestDraw << -12 << 1 << 1;
}

void TestAskYValueFInverse::redrawEndsWhateverTheDraws()
{
    QFETCH(float, draw);
    QFETCH(int, last);
    QFETCH(int, col);
    QFETCH(int, x);

    Rig rig;
    fillInverseTables(rig.drill);
    rig.stickAt(draw);
    rig.drill.LastValueX = int16_t(last);
    rig.drill.QuestionNo = 1;
    rig.drill.runs.push(AskYValueFInverse(rig.drill));
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.trace, QuestionTrace);
    QCOMPARE(rig.drill.TableCol, int16_t(col));
    QCOMPARE(rig.drill.ValueX, Number(int16_t(x)));
    // The column is drawn at most 64 times before the next one is taken without a draw. Changing
    // that limit changes this sum, and dropping it would let a stuck source loop forever.
    QCOMPARE(rig.stuckDraws, 2 + 64 + 1); // row and sign of a, the column draws, the sign of x
}

// Goes through drillRun, so the numbering and the hand-over from question to question are the
// drill's own and not set by the test.
void TestAskYValueFInverse::runsKeepOneFormulaAndCarryTheLastX()
{
    Rig rig;
    fillInverseTables(rig.drill);
    rig.controls.option = 10;
    rig.controls.combo2 = u"4"_s;
    rig.controls.check1 = 1;
    constexpr float L = LargestDraw;
    // One script for both runs: the last line stays unused until the second run. That is why
    // scriptTrouble is asked only after that run.
    rig.draws = {
        0.2f, 0.5f, 0.4f, 0.5f,       // a = 4 (row 1); x = 4
        0.4f, 0.4f, L,    0.0f,       // 4 twice more, then x = -12
        L,    0.0f, 0.5f,             // 12 again, then x = 1
        0.0f, 0.2f, 0.1f,             // 1 again, then x = -2
        L,    0.0f, 0.2f, 0.4f, 0.5f, // next run: a = -12 (row 6); 2 again, then x = 3
    };
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());

    QCOMPARE(rig.trace, QuestionTrace + QuestionTrace + QuestionTrace + QuestionTrace);
    // Four questions of four waits each, with the same formula line at all sixteen.
    QCOMPARE(rig.lineAtWait, QStringList(16, u"ｙ = －"_s));
    const QStringList firstSteps{u"χ = ４ のとき ・"_s, u"χ = -１２ のとき ・"_s,
                                 u"χ = １ のとき ・"_s, u"χ = -２ のとき ・"_s};
    // Every fourth entry is the first wait of a question, where the prompt has a single dot.
    for (qsizetype question = 0; question < 4; ++question)
        QCOMPARE(rig.promptAtWait[question * 4], firstSteps[question]);
    QCOMPARE(rig.caption(Slot::Label9), u"第４問"_s);
    QCOMPARE(rig.caption(Slot::Label2_1), u"４"_s);
    QCOMPARE(rig.left(Slot::Label2_1), 315.0f);
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = -２"_s);
    QCOMPARE(rig.drill.LastValueX, int16_t(-2));

    // The next run draws a new formula, and its first x still avoids the magnitude 2.
    rig.controls.combo2 = u"1"_s;
    // The drill keeps its state and only the trace is emptied, so it can be compared with a single
    // question again. LastValueX stays at -2, which makes column 2 a refusal at the start of the
    // new run.
    rig.trace.clear();
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.scriptTrouble(), QString());
    QCOMPARE(rig.trace, QuestionTrace);
    QCOMPARE(rig.caption(Slot::Label2_0), u"ｙ = -－"_s);
    QCOMPARE(rig.caption(Slot::Label2_1), u"１２"_s);
    QCOMPARE(rig.left(Slot::Label2_1), 360.0f);
    QCOMPARE(rig.left(Slot::Label2_2), 390.0f);
    QCOMPARE(rig.caption(Slot::Label3), u"χ = ３ のとき ・・・"_s);
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = -４"_s);
    QCOMPARE(rig.drill.LastValueX, int16_t(3));
}

// Works from the captions as a reader of the board would, then checks the shown numbers against x
// * y = a, so a right state with a wrong display fails too.
void TestAskYValueFInverse::neverRepeatsTheLastMagnitudeOverManySeededRuns()
{
    Rig rig;
    fillInverseTables(rig.drill);
    SeededRandom random(977);
    rig.fallback = [&random] { return random(); };
    rig.controls.check1 = 1;
    rig.controls.check2 = 1;
    rig.drill.LastValueX = 0;
    int previous = 0;
    for (int run = 0; run < 300; ++run) {
        // Run lengths cycle from 1 to 8, so the 300 runs make 1342 questions and 300 formula
        // draws. LastValueX is not reset between runs, and the comparison with previous therefore
        // spans them.
        const int count = 1 + run % 8;
        int runA = 0;
        int16_t runRow = 0;
        for (int no = 1; no <= count; ++no) {
            rig.drill.QuestionNo = no;
            rig.drill.runs.push(AskYValueFInverse(rig.drill));
            rig.clock.runUntilIdle();
            QVERIFY(rig.drill.runs.idle());

            // Everything read from what the board shows.
            const bool negativeA = rig.caption(Slot::Label2_0) == u"ｙ = -－"_s;
            const int a = (negativeA ? -1 : 1) * int(TextValue(rig.caption(Slot::Label2_1)));
            if (no == 1) {
                // Taken at the first question as the reference that the rest of the run is held
                // to.
                runA = a;
                runRow = rig.drill.TableRow;
            }
            QCOMPARE(a, runA);
            QCOMPARE(rig.drill.TableRow, runRow);
            // Four characters, "χ = ", come before the value in the prompt; the answer line has a
            // leading blank and so needs five.
            const int x = ShownValue(rig.caption(Slot::Label3), 4);
            QVERIFY(std::abs(x) != std::abs(previous));
            QCOMPARE(rig.drill.LastValueX, int16_t(x));
            previous = x;

            const QString answer = rig.caption(Slot::Label4_0);
            int yNumerator = 0;
            int yDenominator = 1;
            if (answer.endsWith(u'－')) {
                // A fraction's minus stands only in the line, so it has to be put back onto the
                // numerator read from Label4_1.
                yNumerator = (answer == u" ｙ = -－"_s ? -1 : 1) *
                             int(TextValue(rig.caption(Slot::Label4_1)));
                yDenominator = int(TextValue(rig.caption(Slot::Label4_2)));
                QVERIFY(yDenominator > 1);
                QCOMPARE(std::gcd(yNumerator, yDenominator), 1);
            } else {
                QVERIFY(!rig.visible(Slot::Label4_1));
                yNumerator = ShownValue(answer, 5);
            }
            QVERIFY(x != 0);
            // y = a / x, multiplied out to stay in whole numbers. For a = 9 and x = -6 shown as
            // -3/2: -3 * -6 = 18 = 9 * 2.
            QCOMPARE(yNumerator * x, a * yDenominator);
        }
    }
}

// No application object is created; the tests move the rig's clock by hand. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestAskYValueFInverse)
#include "tst_askyvaluefinverse.moc"
