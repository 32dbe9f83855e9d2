// 反比例 / ｙの値R with scripted draws: one row per branch of the constant's sign, the x's sign
// and the kind of the y cell.
#include "questions/questions.h"
#include "rig.h"
#include "tables/inversetables.h"

#include <QSet>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// What a previous question of any kind may have left on the board.
void staleBoard(Rig &rig)
{
    // Each slot starts in a state the new question must change: the formula's fraction slots are
    // hidden, which it has to show, and the answer's are shown, which it has to hide until the
    // reveal.
    Board &b = rig.drill.board;
    b.setCaption(Slot::Label2_0, u"ｙ = ５χ"_s);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setCaption(Slot::Label2_1, u"1"_s);
    b.setCaption(Slot::Label2_2, u"４"_s);
    b.setCaption(Slot::Label3, u"比例定数は ・・・"_s);
    b.setCaption(Slot::Label4_0, u" ｙ = ９"_s);
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    b.setCaption(Slot::Label4_1, u"７"_s);
    b.setCaption(Slot::Label4_2, u"８"_s);
    // Lefts that match no expected place, so a run that fails to set them for its fraction is
    // caught.
    b.setLeft(Slot::Label4_1, 1);
    b.setLeft(Slot::Label4_2, 2);
}

} // namespace

// The scripted tests pin down single draws and steps; the seeded one checks the arithmetic over
// many questions. Each test builds its own Rig, so no state passes between them.
class TestAskYValueRInverse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerReadsQuestionBack();
    void controlsAreReadAtEachStep();
    void answersAreRightOverManySeededQuestions();
};

void TestAskYValueRInverse::question_data()
{
    // Four draws in the order used: row, constant's sign, column, sign of x. The expected values
    // fit int(draw * 7) for the row and int(draw * 6) + 1 for the column, so 0.9 gives row 6 and
    // 0.4 gives column 3.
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
    // The numerator's Left: 835 for a positive fraction, 885 where a minus sign needs room before
    // the bar, and 0 in rows that expect no fraction.
    QTest::addColumn<float>("fractionLeft");

    constexpr float L = LargestDraw;
    const QStringList whole;
    QTest::newRow("a = 12, x = -3: whole and negative")
        << QList<float>{L, 0.4f, 0.4f, 0.0f} << true << 6 << 3 << 12 << -3 << u"ｙ = －"_s
        << u"１２"_s << u"χ = -３ のとき ・"_s << u" ｙ = -４"_s << whole << 0.0f;
    // With the row above this fixes the sign's threshold: a second draw of 0.4 leaves the constant
    // positive, and one just under it makes it negative.
    QTest::newRow("a = -12, x = -3: two minus signs make y positive")
        << QList<float>{0.9f, 0.3999999f, 0.4f, 0.1f} << true << 6 << 3 << -12 << -3
        << u"ｙ = -－"_s << u"１２"_s << u"χ = -３ のとき ・"_s << u" ｙ = ４"_s << whole << 0.0f;
    // A fractional cell holds the numerator before the decimal point and the denominator after it,
    // already in lowest terms.
    QTest::newRow("a = 2, x = 3: 2.3 is 2 over 3")
        << QList<float>{0.0f, 0.5f, 0.4f, 0.5f} << true << 0 << 3 << 2 << 3 << u"ｙ = －"_s
        << u"２"_s << u"χ = ３ のとき ・"_s << u" ｙ = －"_s << QStringList{u"２"_s, u"３"_s}
        << 835.0f;
    QTest::newRow("a = -8, x = 16: 1.2 is 1 over 2, negative")
        << QList<float>{0.5f, 0.0f, L, L} << true << 3 << 6 << -8 << 16 << u"ｙ = -－"_s << u"８"_s
        << u"χ = １６ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"１"_s, u"２"_s} << 885.0f;
    // The cell has no sign of its own; the minus comes from a and x having different signs, here 9
    // / -6 = -3/2.
    QTest::newRow("a = 9, x = -6: an improper 3 over 2, negative")
        << QList<float>{0.6f, 0.9f, 0.4f, 0.2f} << true << 4 << 3 << 9 << -6 << u"ｙ = －"_s
        << u"９"_s << u"χ = -６ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"３"_s, u"２"_s}
        << 885.0f;
    QTest::newRow("a = 10, x = 15: 2 over 3")
        << QList<float>{0.75f, 0.5f, 0.7f, 0.5f} << true << 5 << 5 << 10 << 15 << u"ｙ = －"_s
        << u"１０"_s << u"χ = １５ のとき ・"_s << u" ｙ = －"_s << QStringList{u"２"_s, u"３"_s}
        << 835.0f;
    QTest::newRow("a = 8, x = 10: 4 over 5")
        << QList<float>{0.5f, 0.5f, 0.7f, 0.5f} << true << 3 << 5 << 8 << 10 << u"ｙ = －"_s
        << u"８"_s << u"χ = １０ のとき ・"_s << u" ｙ = －"_s << QStringList{u"４"_s, u"５"_s}
        << 835.0f;
    QTest::newRow("a = -9, x = -12: 3 over 4, positive")
        << QList<float>{0.6f, 0.1f, 0.7f, 0.1f} << true << 4 << 5 << -9 << -12 << u"ｙ = -－"_s
        << u"９"_s << u"χ = -１２ のとき ・"_s << u" ｙ = －"_s << QStringList{u"３"_s, u"４"_s}
        << 835.0f;
    QTest::newRow("a = 2, x = 5: 2 over 5")
        << QList<float>{0.0f, 0.5f, 0.7f, 0.5f} << true << 0 << 5 << 2 << 5 << u"ｙ = －"_s
        << u"２"_s << u"χ = ５ のとき ・"_s << u" ｙ = －"_s << QStringList{u"２"_s, u"５"_s}
        << 835.0f;
    QTest::newRow("a = -4, x = 12: 1 over 3, negative")
        << QList<float>{0.2f, 0.2f, L, 0.9f} << true << 1 << 6 << -4 << 12 << u"ｙ = -－"_s
        << u"４"_s << u"χ = １２ のとき ・"_s << u" ｙ = -－"_s << QStringList{u"１"_s, u"３"_s}
        << 885.0f;
    QTest::newRow("a = 6, x = 4: 3 over 2")
        << QList<float>{0.3f, 0.5f, 0.55f, 0.5f} << true << 2 << 4 << 6 << 4 << u"ｙ = －"_s
        << u"６"_s << u"χ = ４ のとき ・"_s << u" ｙ = －"_s << QStringList{u"３"_s, u"２"_s}
        << 835.0f;
    QTest::newRow("a = 6, x = 6: the whole 1, no fraction")
        << QList<float>{0.3f, 0.5f, 0.7f, 0.5f} << true << 2 << 5 << 6 << 6 << u"ｙ = －"_s
        << u"６"_s << u"χ = ６ のとき ・"_s << u" ｙ = １"_s << whole << 0.0f;
    // The size of x depends on the row as well as the column: column 6 gives 20 here, but 16 for
    // the constant 8 and 12 for the constant 4.
    QTest::newRow("a = 10, x = 20: two digits")
        << QList<float>{0.75f, 0.5f, L, 0.4f} << true << 5 << 6 << 10 << 20 << u"ｙ = －"_s
        << u"１０"_s << u"χ = ２０ のとき ・"_s << u" ｙ = －"_s << QStringList{u"１"_s, u"２"_s}
        << 835.0f;
    // The lowest draw must give column 1, not 0, and make both signs negative, so y is -2 / -1 =
    // 2.
    QTest::newRow("every draw 0: a = -2, x = -1")
        << QList<float>{0.0f, 0.0f, 0.0f, 0.0f} << true << 0 << 1 << -2 << -1 << u"ｙ = -－"_s
        << u"２"_s << u"χ = -１ のとき ・"_s << u" ｙ = ２"_s << whole << 0.0f;
    // The largest draw must land on the last row and the last column, not one past them.
    QTest::newRow("every draw the largest: a = 12, x = 12")
        << QList<float>{L, L, L, L} << true << 6 << 6 << 12 << 12 << u"ｙ = －"_s << u"１２"_s
        << u"χ = １２ のとき ・"_s << u" ｙ = １"_s << whole << 0.0f;
    // The same draws as the 3 over 2 row above: the question must come out the same, with only the
    // answer left empty.
    QTest::newRow("answers off, fraction cell")
        << QList<float>{0.6f, 0.9f, 0.4f, 0.2f} << false << 4 << 3 << 9 << -6 << u"ｙ = －"_s
        << u"９"_s << u"χ = -６ のとき ・"_s << QString() << whole << 0.0f;
    QTest::newRow("answers off, whole cell")
        << QList<float>{L, 0.4f, 0.4f, 0.0f} << false << 6 << 3 << 12 << -3 << u"ｙ = －"_s
        << u"１２"_s << u"χ = -３ のとき ・"_s << QString() << whole << 0.0f;
}

void TestAskYValueRInverse::question()
{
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
    staleBoard(rig);
    // Marker values: no row here has an x of 7 or -7, so a run that wrote its own x to LastValueX
    // would show up in the comparison below.
    rig.drill.LastValueX = -7;
    rig.drill.QuestionNo = 3;
    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    // The push itself runs the question up to its first wait, so the tables, the draws and the
    // stale board must be in place before it.
    rig.drill.runs.push(AskYValueRInverse(rig.drill));

    // Step from wait to wait: the answer slots stay cleared through the three reveal waits.
    int stops = 0;
    while (rig.clock.deadline) {
        ++stops;
        if (stops <= 3) {
            QCOMPARE(rig.caption(Slot::Label4_0), QString());
            QVERIFY(!rig.visible(Slot::Label4_1));
            QVERIFY(!rig.visible(Slot::Label4_2));
        }
        // The deadline is a point in time, not a length, so the current time is taken off to move
        // exactly one wait on.
        rig.clock.advance(*rig.clock.deadline - rig.clock.t);
    }
    QCOMPARE(stops, 4);
    QCOMPARE(rig.scriptTrouble(), QString());

    // The formula's cue and the prompt's follow each other with no wait between them.
    QCOMPARE(rig.trace, (QStringList{u"cue"_s, u"cue"_s, u"wait 1000"_s, u"cue"_s, u"wait 1000"_s,
                                     u"cue"_s, u"wait 1000"_s, u"wait 1000"_s}));
    // The prompt already ends in one dot at the first wait. The second and third steps add one
    // each, and the fourth wait, after the answer, adds none.
    const QString full = prompt + u"・・"_s;
    QCOMPARE(rig.promptAtWait, (QStringList{prompt, prompt + u"・"_s, full, full}));
    QCOMPARE(rig.lineAtWait, (QStringList{line, line, line, line}));

    QCOMPARE(rig.drill.TableRow, int16_t(row));
    QCOMPARE(rig.drill.TableCol, int16_t(col));
    QCOMPARE(rig.drill.ConstantA, Number(int16_t(a)));
    QCOMPARE(rig.drill.ValueX, Number(int16_t(x)));
    QCOMPARE(rig.drill.LastValueX, int16_t(-7)); // only the f kinds keep it
    QCOMPARE(rig.drill.QuestionNo, 3);

    QVERIFY(rig.visible(Slot::Label2_1));
    QVERIFY(rig.visible(Slot::Label2_2));
    QCOMPARE(rig.caption(Slot::Label2_1), numerator);
    QCOMPARE(rig.caption(Slot::Label2_2), u"χ"_s);
    // A minus sign before the bar pushes both parts of the formula's fraction to the right.
    QCOMPARE(rig.left(Slot::Label2_1), a > 0 ? 315.0f : 360.0f);
    QCOMPARE(rig.left(Slot::Label2_2), a > 0 ? 340.0f : 390.0f);

    CompareAnswerSlots(rig, answer, fraction, fractionLeft, fractionLeft + 45);
}

void TestAskYValueRInverse::answerReadsQuestionBack()
{
    // A run started during the reveal leaves its own question in the fields; the answer is
    // taken from them, whatever kind of number they hold.
    Rig rig;
    fillInverseTables(rig.drill);
    rig.draws = {LargestDraw, 0.4f, 0.4f, 0.0f}; // a = 12, x = -3
    rig.controls.check1 = 1;
    // Now in the first wait, with the question drawn and its answer of -4 still to come, the
    // fields can be overwritten.
    rig.drill.runs.push(AskYValueRInverse(rig.drill));
    // The new fields agree with each other: -9 / 6 = -3/2, and the cell 3.2 supplies the 3 and the
    // 2.
    rig.drill.TableRow = 4;
    rig.drill.TableCol = 3; // 3.2
    rig.drill.ConstantA = -9.0f;
    rig.drill.ValueX = int16_t(6);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = -－"_s);
    QCOMPARE(rig.caption(Slot::Label4_1), u"３"_s);
    QCOMPARE(rig.caption(Slot::Label4_2), u"２"_s);
    QCOMPARE(rig.left(Slot::Label4_1), 885.0f);
    QCOMPARE(rig.left(Slot::Label4_2), 930.0f);
    QCOMPARE(rig.caption(Slot::Label2_1), u"１２"_s); // the board is not redrawn
}

void TestAskYValueRInverse::controlsAreReadAtEachStep()
{
    // The sound at each cue, the pace at each wait and the answer switch once, after the
    // third wait.
    Rig rig;
    fillInverseTables(rig.drill);
    rig.draws = {0.0f, 0.5f, 0.4f, 0.5f}; // a = 2, x = 3
    rig.controls.combo1 = u"0.5"_s;
    rig.drill.runs.push(AskYValueRInverse(rig.drill));
    const QString paces[] = {u"0.25"_s, u"2"_s, u"1.5"_s};
    // Changes made during a wait count from the next step. The wait of 500 is already set, so 0.25
    // gives the second one, 250. The sound goes off, on, off, so only the third step adds a cue.
    for (const QString &pace : paces) {
        rig.controls.combo1 = pace;
        rig.controls.check2 = rig.controls.check2 ? 0 : 1;
        rig.controls.check1 = pace == u"1.5"_s ? 1 : 0; // ticked during the third wait only
        QVERIFY(rig.clock.deadline);
        rig.clock.advance(*rig.clock.deadline - rig.clock.t);
    }
    rig.controls.check1 = 0; // too late: read already
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.trace, (QStringList{u"cue"_s, u"cue"_s, u"wait 500"_s, u"wait 250"_s, u"cue"_s,
                                     u"wait 2000"_s, u"wait 1500"_s}));
    QCOMPARE(rig.caption(Slot::Label4_0), u" ｙ = －"_s);
    QCOMPARE(rig.caption(Slot::Label4_2), u"３"_s);
}

void TestAskYValueRInverse::answersAreRightOverManySeededQuestions()
{
    Rig rig;
    fillInverseTables(rig.drill);
    // A fixed seed repeats the same questions on every run, so a failure can be reproduced. The
    // lambda holds a reference, so random must outlive the runs.
    SeededRandom random(20240611);
    rig.fallback = [&random] { return random(); };
    rig.controls.check1 = 1;
    rig.controls.check2 = 1;
    QSet<int> seenA;
    for (int question = 0; question < 2000; ++question) {
        rig.drill.runs.push(AskYValueRInverse(rig.drill));
        rig.clock.runUntilIdle();
        QVERIFY(rig.drill.runs.idle());

        // Everything read from what the board shows.
        const bool negativeA = rig.caption(Slot::Label2_0) == u"ｙ = -－"_s;
        QVERIFY(negativeA || rig.caption(Slot::Label2_0) == u"ｙ = －"_s);
        const int a = (negativeA ? -1 : 1) * int(TextValue(rig.caption(Slot::Label2_1)));
        const QString prompt = rig.caption(Slot::Label3);
        QVERIFY(prompt.endsWith(u" のとき ・・・"_s));
        // The number starts at index 4, after "χ = "; in a whole answer it starts at 5, because
        // that line opens with a space.
        const int x = ShownValue(prompt, 4);
        const QString answer = rig.caption(Slot::Label4_0);
        int yNumerator = 0;
        int yDenominator = 1;
        // A caption ending in the bar has its digits in the stacked labels; a whole answer ends in
        // a digit.
        if (answer.endsWith(u'－')) {
            QVERIFY(rig.visible(Slot::Label4_1));
            yNumerator =
                (answer == u" ｙ = -－"_s ? -1 : 1) * int(TextValue(rig.caption(Slot::Label4_1)));
            yDenominator = int(TextValue(rig.caption(Slot::Label4_2)));
            QVERIFY(yDenominator > 1);
            // Lowest terms: 2 over 4 would fail here. std::gcd ignores the numerator's sign.
            QCOMPARE(std::gcd(yNumerator, yDenominator), 1);
            QCOMPARE(rig.left(Slot::Label4_2), rig.left(Slot::Label4_1) + 45);
        } else {
            QVERIFY(!rig.visible(Slot::Label4_1));
            yNumerator = ShownValue(answer, 5);
        }
        QVERIFY(x != 0);
        QVERIFY(yNumerator != 0);
        // y = n / d and y * x = a give n * x = a * d, which stays in whole numbers. For a = 9, x =
        // -6 and y = -3/2, both sides are 18.
        QCOMPARE(yNumerator * x, a * yDenominator);
        QVERIFY(rig.drill.TableCol >= 1 && rig.drill.TableCol <= 6);
        seenA.insert(a);
    }
    QCOMPARE(seenA.size(), 14); // seven constants, each with both signs
}

// No application object is needed, because the tests move the rig's clock by hand instead of
// running an event loop.
QTEST_APPLESS_MAIN(TestAskYValueRInverse)
#include "tst_askyvaluerinverse.moc"
