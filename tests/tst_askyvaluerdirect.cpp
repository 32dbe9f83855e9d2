// 比例 / ｙの値R with scripted draws: one row per branch, the answer read back after the reveal,
// and many seeded questions checked against their arithmetic (every lowest-terms answer of
// directYAnswer() is in tst_answers).
#include "questions/questions.h"
#include "rig.h"

#include <QTest>

#include <cmath>
#include <numeric>
#include <set>

using namespace Qt::StringLiterals;

// Number serves as a column type in answerReadsTheQuestionBack_data(), and QTest keeps its cells
// by metatype.
Q_DECLARE_METATYPE(Number)

namespace {

// The five draws come before the first cue, so the whole question is settled before anything is
// revealed, and a whole constant and a fraction cost the same number. The answer has an entry of
// its own between the third and the fourth wait, which places it in time and not just in the final
// state.
QStringList expectedTrace(bool answered)
{
    QStringList t;
    for (int i = 0; i < 5; ++i)
        t << u"draw"_s;
    t << u"cue"_s << u"wait 1000"_s << u"cue"_s << u"wait 1000"_s << u"cue"_s << u"wait 1000"_s;
    if (answered)
        t << u"answer"_s;
    // This wait stands outside the condition: the pause is the same with the answer switched off.
    t << u"wait 1000"_s;
    return t;
}

// The draw that gives x = m, from floor(r * 7).
float drawForX(int m)
{
    // Aims at the middle of the cell, so float rounding cannot tip the value into a neighbour: m =
    // 6 gives 6.5 / 7, about 0.93, and floor(0.93 * 7) = 6. Meant for m from 0 to 6; the sign is a
    // separate draw.
    return (float(m) + 0.5f) / 7;
}

} // namespace

// The scripted cases fix one question each, two further tests interfere while a question is
// waiting, and the seeded one checks the arithmetic over the whole range.
class TestAskYValueRDirect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerFollowsCheck1AtItsStep_data();
    void answerFollowsCheck1AtItsStep();
    void answerReadsTheQuestionBack_data();
    void answerReadsTheQuestionBack();
    void seededQuestionsShowTheirArithmetic();
};

// The first draw picks the kind: below 0.7 a whole constant, otherwise a fraction. The next two
// change places with it: a whole constant takes magnitude 1 + floor(r * 6) and then sign, a
// fraction takes sign and then denominator 2 + floor(r * 4). The last two are x = floor(r * 7) and
// its sign. A sign draw below 0.4 means minus. So 0.7, 0.4, 0.5, 0.9, 0.0 give +1/4 at x = -6.
void TestAskYValueRDirect::question_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("constant");
    // A fraction: FracNum, the Lefts of numerator and denominator and the denominator's text.
    QTest::addColumn<int>("fracNum");
    QTest::addColumn<QList<float>>("lefts");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("answer");
    // A fractional answer: its numerator and denominator texts and their Lefts.
    QTest::addColumn<QStringList>("answerFraction");
    QTest::addColumn<QList<float>>("answerLefts");

    const QList<float> none;
    const QStringList whole;
    // The constant 1 is not written, and neither is the blank after the equals sign, unlike in the
    // line for -1. The sign draw of 0 would make x negative, but zero must be shown without a
    // minus.
    QTest::newRow("1 has no blank; x 0 drawn negative has no sign")
        << QList<float>{0.0f, 0.0f, 0.4f, 0.0f, 0.0f} << true << u"ｙ =χ"_s << 1.0 << 0 << none
        << QString() << 0.0 << u"χ = ０ のとき ・"_s << u" ｙ = ０"_s << whole << none;
    // 0.6999999 is just below the limit for a fraction and 0.3999999 just below the limit for a
    // plus, so both boundaries are held from below.
    QTest::newRow("-1 at x 2") << QList<float>{0.6999999f, 0.1f, 0.3999999f, 0.3f, 0.5f} << true
                               << u"ｙ = -χ"_s << -1.0 << 0 << none << QString() << 2.0
                               << u"χ = ２ のとき ・"_s << u" ｙ = -２"_s << whole << none;
    QTest::newRow("3 at x -2") << QList<float>{0.5f, 0.35f, 0.9f, 0.3f, 0.1f} << true
                               << u"ｙ = ３χ"_s << 3.0 << 0 << none << QString() << -2.0
                               << u"χ = -２ のとき ・"_s << u" ｙ = -６"_s << whole << none;
    QTest::newRow("-6 at x -6 from the largest draws")
        << QList<float>{0.0f, LargestDraw, 0.0f, LargestDraw, 0.0f} << true << u"ｙ = -６χ"_s
        << -6.0 << 0 << none << QString() << -6.0 << u"χ = -６ のとき ・"_s << u" ｙ = ３６"_s
        << whole << none;
    QTest::newRow("5 at x 4") << QList<float>{0.3f, 0.7f, LargestDraw, 0.6f, LargestDraw} << true
                              << u"ｙ = ５χ"_s << 5.0 << 0 << none << QString() << 4.0
                              << u"χ = ４ のとき ・"_s << u" ｙ = ２０"_s << whole << none;
    QTest::newRow("whole, answers off")
        << QList<float>{0.5f, 0.5f, 0.5f, 0.15f, 0.5f} << false << u"ｙ = ４χ"_s << 4.0 << 0 << none
        << QString() << 1.0 << u"χ = １ のとき ・"_s << QString() << whole << none;

    // 0.7 is the lowest draw for a fraction and 0.4 the lowest for a plus. In a fraction row the
    // constant column is 0, and the sign is carried by FracNum. The answer -6/4 is reduced to
    // -3/2.
    QTest::newRow("+1/4 at x -6 gives -3/2")
        << QList<float>{0.7f, 0.4f, 0.5f, 0.9f, 0.0f} << true << u"ｙ = －χ"_s << 0.0 << 1
        << QList<float>{315, 358} << u"４"_s << -6.0 << u"χ = -６ のとき ・"_s << u" ｙ = -－"_s
        << QStringList{u"３"_s, u"２"_s} << QList<float>{885, 930};
    QTest::newRow("-1/4 at x -6 gives 3/2")
        << QList<float>{0.8f, 0.0f, 0.5f, 0.9f, 0.3999999f} << true << u"ｙ = -－χ"_s << 0.0 << -1
        << QList<float>{360, 408} << u"４"_s << -6.0 << u"χ = -６ のとき ・"_s << u" ｙ = －"_s
        << QStringList{u"３"_s, u"２"_s} << QList<float>{835, 880};
    // -1/3 at 6 comes out whole, so the answer has no bar and expects no fraction texts although
    // the formula has them.
    QTest::newRow("-1/3 at x 6 gives -2, the largest draws")
        << QList<float>{LargestDraw, 0.3999999f, 0.3f, LargestDraw, LargestDraw} << true
        << u"ｙ = -－χ"_s << 0.0 << -1 << QList<float>{360, 408} << u"３"_s << 6.0
        << u"χ = ６ のとき ・"_s << u" ｙ = -２"_s << whole << none;
    QTest::newRow("+1/2 at x 2 gives 1, the smallest denominator")
        << QList<float>{0.75f, LargestDraw, 0.0f, 0.3f, 0.9f} << true << u"ｙ = －χ"_s << 0.0 << 1
        << QList<float>{315, 358} << u"２"_s << 2.0 << u"χ = ２ のとき ・"_s << u" ｙ = １"_s
        << whole << none;
    QTest::newRow("+1/5 at x -1, the largest denominator")
        << QList<float>{0.9f, 0.6f, LargestDraw, 0.15f, 0.3f} << true << u"ｙ = －χ"_s << 0.0 << 1
        << QList<float>{315, 358} << u"５"_s << -1.0 << u"χ = -１ のとき ・"_s << u" ｙ = -－"_s
        << QStringList{u"１"_s, u"５"_s} << QList<float>{885, 930};
    // Minus times a negative zero: neither the prompt nor the answer may show a sign.
    QTest::newRow("-1/5 at x 0 drawn negative")
        << QList<float>{0.7f, 0.0f, 0.8f, 0.0f, 0.0f} << true << u"ｙ = -－χ"_s << 0.0 << -1
        << QList<float>{360, 408} << u"５"_s << 0.0 << u"χ = ０ のとき ・"_s << u" ｙ = ０"_s
        << whole << none;
    QTest::newRow("fraction, answers off")
        << QList<float>{0.7f, 0.5f, 0.3f, 0.45f, 0.5f} << false << u"ｙ = －χ"_s << 0.0 << 1
        << QList<float>{315, 358} << u"３"_s << 3.0 << u"χ = ３ のとき ・"_s << QString() << whole
        << none;
}

// Runs the question to its end with rig.ask; the states in between are checked afterwards from
// what the rig recorded at the waits.
void TestAskYValueRDirect::question()
{
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    QFETCH(double, constant);
    QFETCH(int, fracNum);
    QFETCH(QList<float>, lefts);
    QFETCH(QString, denominator);
    QFETCH(double, x);
    QFETCH(QString, prompt);
    QFETCH(QString, answer);
    QFETCH(QStringList, answerFraction);
    QFETCH(QList<float>, answerLefts);

    TracingRig rig(draws);
    rig.controls.check1 = answers ? 1 : 0;
    // Left by earlier questions: a whole constant leaves them as they are.
    rig.drill.FracNum = int32_t(7);
    // Recognisable leftovers: neither 7 nor 9 can come from a draw of this question, so a whole
    // constant that overwrote them would be noticed.
    rig.drill.FracDen = 9.0;
    rig.drill.LastValueX = -3;
    rig.drill.QuestionNo = 4;
    // What an earlier question of another kind left on the answer slots.
    rig.drill.board.setCaption(Slot::Label4_0, u"     ５"_s);
    // Stale text which has to be gone when the answer is off, and replaced when it is on.
    rig.drill.board.setCaption(Slot::Label4_1, u"1"_s);
    QCOMPARE(rig.ask(AskYValueRDirect), QString());

    QCOMPARE(rig.trace, expectedTrace(answers));
    QCOMPARE(rig.promptAtWait,
             (QStringList{prompt, prompt + u"・"_s, prompt + u"・・"_s, prompt + u"・・"_s}));
    QCOMPARE(rig.lineAtWait, (QStringList{line, line, line, line}));

    CompareDirectYFormula(rig, constant, fracNum, lefts, denominator);
    // x is kept as a float here, unlike the int16_t x of the inverse tables. The stored type is
    // part of the result, so it is checked apart from the value.
    QVERIFY(std::holds_alternative<float>(rig.drill.ValueX));
    QCOMPARE(toDouble(rig.drill.ValueX), x);
    // This kind of question does not keep track of the last x. The -3 must survive for the kinds
    // that do.
    QCOMPARE(rig.drill.LastValueX, int16_t(-3));
    QCOMPARE(rig.drill.QuestionNo, int64_t(4));

    // value() yields 0 for the empty list of a whole or missing answer, where indexing would be
    // out of range.
    CompareAnswerSlots(rig, answer, answerFraction, answerLefts.value(0), answerLefts.value(1));
}

void TestAskYValueRDirect::answerFollowsCheck1AtItsStep_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atAnswer");
    QTest::newRow("ticked during the reveal") << false << true;
    QTest::newRow("unticked during the reveal") << true << false;
}

// check1 is read when the answer step is reached, not when the question starts. The two rows flip
// it in opposite directions, so reading it too early fails both.
void TestAskYValueRDirect::answerFollowsCheck1AtItsStep()
{
    QFETCH(bool, atStart);
    QFETCH(bool, atAnswer);
    TracingRig rig({0.7f, 0.5f, 0.5f, drawForX(6), 0.5f}); // +1/4 at x 6: 3/2
    rig.controls.check1 = atStart ? 1 : 0;
    rig.drill.runs.push(AskYValueRDirect(rig.drill));
    // A wait is counted when it begins: after 2000 ms two are over and the third makes the count
    // 3. The answer comes when that one ends, so a change made here is still in time.
    rig.clock.advance(2000); // two waits done; the third has begun
    QCOMPARE(rig.waits.size(), std::size_t(3));
    rig.controls.check1 = atAnswer ? 1 : 0;
    rig.clock.runUntilIdle();
    QCOMPARE(rig.waits.size(), std::size_t(4)); // the last pause happens either way
    QCOMPARE(rig.caption(Slot::Label4_0), atAnswer ? u" ｙ = －"_s : QString());
    QCOMPARE(rig.visible(Slot::Label4_1), atAnswer);
    QCOMPARE(rig.visible(Slot::Label4_2), atAnswer);
}

// ConstantA decides which of the other fields count. A zero means a fraction, so FracNum / FracDen
// * x is shown; anything else is multiplied by x and the fraction fields are disregarded.
void TestAskYValueRDirect::answerReadsTheQuestionBack_data()
{
    // What a run started during the reveal leaves in the drill's state.
    QTest::addColumn<Number>("constantA");
    QTest::addColumn<Number>("fracNum");
    QTest::addColumn<Number>("fracDen");
    QTest::addColumn<Number>("valueX");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("answerFraction");

    // -1/6 * 18 = -3, a whole number, so the fraction left on the answer slots has to be hidden
    // again.
    QTest::newRow("a formula question's -1/6 at x 18")
        << Number(int16_t(0)) << Number(int16_t(-1)) << Number(6.0f) << Number(18.0f)
        << u" ｙ = -３"_s << QStringList();
    // 9/6 is reduced by 3 to 3/2.
    QTest::newRow("+1/6 at x 9, beyond the question's own range")
        << Number(int16_t(0)) << Number(int16_t(1)) << Number(6.0f) << Number(9.0f) << u" ｙ = －"_s
        << QStringList{u"３"_s, u"２"_s};
    // 9 * -12 = -108. The float and the int16_t have to multiply correctly, and the 1 and 2.0 in
    // the fraction fields must have no effect.
    QTest::newRow("a constant question's 9 at an inverse question's x -12")
        << Number(9.0f) << Number(int16_t(1)) << Number(2.0f) << Number(int16_t(-12))
        << u" ｙ = -１０８"_s << QStringList();
    // A constant question marks its fraction with 0 but draws no denominator: nothing to show.
    QTest::newRow("no denominator ever drawn")
        << Number(int16_t(0)) << Number(int16_t(0)) << Number(int16_t(0)) << Number(3.0f)
        << QString() << QStringList();
}

// The question asked is 3 at x = 2, whose answer would be 6. The state is replaced during the
// third wait, and the replaced values have to show, which proves that the answer step reads the
// drill anew and keeps no copies from the start.
void TestAskYValueRDirect::answerReadsTheQuestionBack()
{
    QFETCH(Number, constantA);
    QFETCH(Number, fracNum);
    QFETCH(Number, fracDen);
    QFETCH(Number, valueX);
    QFETCH(QString, answer);
    QFETCH(QStringList, answerFraction);

    TracingRig rig({0.5f, 0.35f, 0.9f, drawForX(2), 0.5f}); // 3 at x 2
    rig.controls.check1 = 1;
    rig.drill.runs.push(AskYValueRDirect(rig.drill));
    rig.clock.advance(2000);
    Drill &d = rig.drill;
    d.ConstantA = constantA;
    d.FracNum = fracNum;
    d.FracDen = fracDen;
    d.ValueX = valueX;
    // A fraction of its own left on the answer slots, as a constant question leaves it.
    d.board.show(Slot::Label4_1);
    // Both slots are made visible so that a whole answer has something to hide; otherwise the
    // visibility checks below would pass by themselves.
    d.board.show(Slot::Label4_2);
    d.board.setCaption(Slot::Label4_1, u"1"_s);
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.caption(Slot::Label4_0), answer);
    // With nothing to show, the answer step does not touch the slots, so the fraction made visible
    // above stays and its visibility is not compared.
    if (answer.isEmpty())
        return; // left as it was
    QCOMPARE(rig.visible(Slot::Label4_1), !answerFraction.isEmpty());
    QCOMPARE(rig.visible(Slot::Label4_2), !answerFraction.isEmpty());
    if (!answerFraction.isEmpty()) {
        QCOMPARE(rig.caption(Slot::Label4_1), answerFraction[0]);
        QCOMPARE(rig.caption(Slot::Label4_2), answerFraction[1]);
    }
}

// Rebuilds y twice, once from the drill's state and once from the answer slots, and compares the
// two as fractions. The formula line and the prompt are checked against the state on the way, so
// each link from draw to display is covered.
void TestAskYValueRDirect::seededQuestionsShowTheirArithmetic()
{
    Rig rig;
    SeededRandom random(424242);
    rig.fallback = [&random] { return random(); };
    rig.controls.check1 = 1;
    std::set<int> constants, denominators, xs;
    int fractions = 0;
    constexpr int questions = 3000;
    for (int i = 0; i < questions; ++i) {
        rig.drill.runs.push(AskYValueRDirect(rig.drill));
        rig.clock.runUntilIdle();
        const Drill &d = rig.drill;

        QVERIFY(std::holds_alternative<float>(d.ValueX));
        const float x = std::get<float>(d.ValueX);
        // Whole values only, although the type is float; the conversions to int below lose nothing
        // because of this.
        QVERIFY(x >= -6 && x <= 6 && x == std::floor(x));
        xs.insert(int(x));
        // The prompt shows x with no sign before a zero.
        const QString prompt = rig.caption(Slot::Label3);
        QVERIFY(prompt.startsWith(x < 0 ? u"χ = -"_s : u"χ = "_s));
        QVERIFY(!prompt.startsWith(u"χ = -０"_s));
        QCOMPARE(TextValue(QStringView(prompt).mid(4)), double(x));
        QVERIFY(prompt.endsWith(u" のとき ・・・"_s));

        // y as a rational p/q, with the line's formula read off the board.
        int64_t p = 0;
        int64_t q = 1;
        const QString line = rig.caption(Slot::Label2_0);
        // The type tells the kinds apart here: a drawn whole constant is a float, while a fraction
        // leaves an int16_t 0.
        if (std::holds_alternative<float>(d.ConstantA)) {
            const float a = std::get<float>(d.ConstantA);
            QVERIFY(a != 0 && a >= -6 && a <= 6 && a == std::floor(a));
            constants.insert(int(a));
            // The lines for 1 and -1 contain no digit to read, so they are matched as text; the
            // others have their number after "ｙ =".
            const double shown = line == u"ｙ =χ"_s     ? 1.0
                                 : line == u"ｙ = -χ"_s ? -1.0
                                                        : TextValue(QStringView(line).mid(3));
            QCOMPARE(shown, double(a));
            QVERIFY(line.endsWith(u"χ"_s) && !rig.visible(Slot::Label2_1));
            p = int64_t(a * x);
        } else {
            QCOMPARE(std::get<int16_t>(d.ConstantA), int16_t(0));
            ++fractions;
            const int16_t sign = std::get<int16_t>(d.FracNum);
            const float den = std::get<float>(d.FracDen);
            QVERIFY(sign == 1 || sign == -1);
            QVERIFY(den >= 2 && den <= 5 && den == std::floor(den));
            // Stored with the sign, so the set counts both +1/4 and -1/4.
            denominators.insert(int(den) * sign);
            QCOMPARE(line, sign < 0 ? u"ｙ = -－χ"_s : u"ｙ = －χ"_s);
            QCOMPARE(rig.left(Slot::Label2_1), sign < 0 ? 360.0f : 315.0f);
            QCOMPARE(TextValue(rig.caption(Slot::Label2_2)), double(den));
            // y = sign * x / den, left unreduced: +1/4 at x = -6 is p = -6, q = 4.
            p = int64_t(x) * sign;
            q = int64_t(den);
        }

        // The shown answer, read back: sign, then a whole number or a fraction in lowest terms.
        const QString answer = rig.caption(Slot::Label4_0);
        const bool negative = answer.startsWith(u" ｙ = -"_s);
        int64_t shownP = 0;
        int64_t shownQ = 1;
        if (answer.endsWith(u"－"_s)) {
            QVERIFY(rig.visible(Slot::Label4_1) && rig.visible(Slot::Label4_2));
            shownP = int64_t(TextValue(rig.caption(Slot::Label4_1)));
            shownQ = int64_t(TextValue(rig.caption(Slot::Label4_2)));
            // A denominator of 1 must not be shown; such a value belongs in the whole-number
            // branch.
            QVERIFY(shownQ > 1 && std::gcd(shownP, shownQ) == 1);
            QCOMPARE(rig.left(Slot::Label4_2), rig.left(Slot::Label4_1) + 45);
        } else {
            QVERIFY(!rig.visible(Slot::Label4_1) && !rig.visible(Slot::Label4_2));
            // Skips " ｙ = " and, if present, the minus. The sign is then applied once for both
            // branches below.
            shownP = int64_t(TextValue(QStringView(answer).mid(negative ? 6 : 5)));
        }
        if (negative)
            shownP = -shownP;
        // Multiplying crosswise compares the unreduced p/q with the reduced answer without
        // rounding: -3/2 against -6/4 gives -3 * 4 = -6 * 2.
        QVERIFY2(shownP * q == p * shownQ, qPrintable(line + u" at "_s + prompt + answer));
        // Zero passes the product check with either sign, so "-0" has to be ruled out separately.
        QVERIFY(!(negative && shownP == 0));
    }
    // Four waits and three cues per question, over all 3000.
    QCOMPARE(int(rig.waits.size()), 4 * questions);
    QCOMPARE(rig.cues, 3 * questions);
    // Every value of each range turns up, and about 30 % of the constants are fractions.
    QCOMPARE(int(constants.size()), 12);
    // Two signs times the denominators 2 to 5. The whole constants make 12 from ±1 to ±6, and x
    // makes 13 because zero counts once.
    QCOMPARE(int(denominators.size()), 8);
    QCOMPARE(int(xs.size()), 13);
    // The limits are 750 and 1050 around an expected 900. The fixed seed makes the count
    // repeatable; another seed or a different number of draws per question would move it.
    QVERIFY(fractions > questions / 4 && fractions < questions * 7 / 20);
}

// The questions run on the rig's own clock, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestAskYValueRDirect)
#include "tst_askyvaluerdirect.moc"
