// 反比例 / 比例定数 with scripted draws: one row per sign and edge of the constant.
#include "questions/questions.h"
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks a question that shows y = a/χ and asks for the constant a. The numerator and the χ below
// it sit in slots of their own, even when a is 1, and the constant is kept as a float. question()
// first dirties the board and the drill with leftovers, then plays the scripted draws on a Rig and
// checks the reveal, the slots and that state foreign to this kind survives. The second test swaps
// the constant while the reveal is waiting, to show that the answer comes from the drill's state
// and not from the board.
class TestAskConstantInverse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerReadsConstantBack_data();
    void answerReadsConstantBack();
};

// Two draws are enough here, since there is no choice between whole and fraction: the size comes
// first, then the sign, with a minus below 0.4. A size draw of 0.35 gives 4, in keeping with
// floor(0.35 × 9) + 1.
void TestAskConstantInverse::question_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QList<float>>("lefts"); // numerator, denominator
    QTest::addColumn<double>("constant");
    QTest::addColumn<QString>("answer");

    // The minus sign pushes the fraction to the right, so each sign has its own pair of places.
    const QList<float> positive{315, 350};
    const QList<float> negative{360, 400};
    QTest::newRow("1 stays a fraction over chi") << QList<float>{0.0f, 0.4f} << true << u"ｙ = －"_s
                                                 << u"１"_s << positive << 1.0 << u"     １"_s;
    QTest::newRow("-1") << QList<float>{0.05f, 0.0f} << true << u"ｙ = -－"_s << u"１"_s << negative
                        << -1.0 << u"    -１"_s;
    QTest::newRow("9 from the largest draws")
        << QList<float>{LargestDraw, LargestDraw} << true << u"ｙ = －"_s << u"９"_s << positive
        << 9.0 << u"     ９"_s;
    QTest::newRow("-9, sign draw just below 0.4")
        << QList<float>{LargestDraw, 0.3999999f} << true << u"ｙ = -－"_s << u"９"_s << negative
        << -9.0 << u"    -９"_s;
    QTest::newRow("4") << QList<float>{0.35f, 0.6f} << true << u"ｙ = －"_s << u"４"_s << positive
                       << 4.0 << u"     ４"_s;
    QTest::newRow("negative, answers off") << QList<float>{0.5f, 0.1f} << false << u"ｙ = -－"_s
                                           << u"５"_s << negative << -5.0 << QString();
    QTest::newRow("positive, answers off") << QList<float>{0.8f, 0.9f} << false << u"ｙ = －"_s
                                           << u"８"_s << positive << 8.0 << QString();
}

void TestAskConstantInverse::question()
{
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    QFETCH(QString, numerator);
    QFETCH(QList<float>, lefts);
    QFETCH(double, constant);
    QFETCH(QString, answer);

    Rig rig;
    Board &b = rig.drill.board;
    // What an earlier question of another kind may have left.
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    // These slots would put a stray fraction beside the whole answer, so the question has to hide
    // them itself, with answers on or off.
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    b.setCaption(Slot::Label4_0, u"ｙ = ２χ"_s);
    rig.drill.FracNum = int16_t(-1);
    rig.drill.FracDen = 5.0f;
    rig.drill.ValueX = 3.0f;

    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    QCOMPARE(rig.ask(AskConstantInverse), QString());

    QCOMPARE(rig.trace, (QStringList{u"cue"_s, u"wait 1000"_s, u"cue"_s, u"wait 1000"_s, u"cue"_s,
                                     u"wait 1000"_s, u"wait 1000"_s}));
    // The second step has no trailing blank.
    QCOMPARE(rig.promptAtWait, (QStringList{u"比例定数は ・"_s, u"比例定数は ・・"_s,
                                            u"比例定数は ・・・"_s, u"比例定数は ・・・"_s}));
    // The reveal adds its dots to the prompt only; the formula's line is the same at each of the
    // four waits.
    QCOMPARE(rig.lineAtWait, QStringList(4, line));

    QCOMPARE(rig.caption(Slot::Label2_1), numerator);
    QCOMPARE(rig.caption(Slot::Label2_2), u"χ"_s);
    QVERIFY(rig.visible(Slot::Label2_1));
    QVERIFY(rig.visible(Slot::Label2_2));
    QCOMPARE(rig.left(Slot::Label2_1), lefts[0]);
    QCOMPARE(rig.left(Slot::Label2_2), lefts[1]);

    // With answers off the expected caption is empty, so the leftover ｙ = ２χ must be cleared and
    // not merely left unwritten.
    QCOMPARE(rig.caption(Slot::Label4_0), answer);
    QVERIFY(!rig.visible(Slot::Label4_1));
    QVERIFY(!rig.visible(Slot::Label4_2));

    QVERIFY(std::holds_alternative<float>(rig.drill.ConstantA));
    QCOMPARE(std::get<float>(rig.drill.ConstantA), float(constant));
    // Not this kind's state.
    QVERIFY(std::holds_alternative<int16_t>(rig.drill.FracNum));
    // The fraction and x set before the question must come through unchanged, in type as well as
    // in value where both are checked.
    QCOMPARE(std::get<int16_t>(rig.drill.FracNum), int16_t(-1));
    QVERIFY(std::holds_alternative<float>(rig.drill.FracDen));
    QCOMPARE(std::get<float>(rig.drill.ValueX), 3.0f);
}

void TestAskConstantInverse::answerReadsConstantBack_data()
{
    QTest::addColumn<bool>("unitFraction");
    QTest::addColumn<float>("constant");
    QTest::addColumn<QString>("answer");

    QTest::newRow("another whole constant") << false << -7.0f << u"    -７"_s;
    // The 0 of a unit fraction is neither sign: there is no whole answer to give.
    QTest::newRow("a unit fraction's 0") << true << 0.0f << QString();
}

void TestAskConstantInverse::answerReadsConstantBack()
{
    QFETCH(bool, unitFraction);
    QFETCH(float, constant);
    QFETCH(QString, answer);

    // A run started during the reveal leaves its own constant behind.
    Rig rig;
    rig.draws = {0.2f, 0.9f}; // 2
    rig.controls.check1 = 1;
    rig.drill.runs.push(AskConstantInverse(rig.drill));
    // One pending wait shows that the push has already run the question up to its first pause. The
    // constant drawn is stored by then, so the value put in below is not overwritten by it.
    QCOMPARE(rig.waits.size(), std::size_t(1));
    // An if rather than a conditional expression: the latter would bring int16_t and float to the
    // common type float, and the variant would lose the int16_t that marks a unit fraction.
    if (unitFraction)
        rig.drill.ConstantA = int16_t(0);
    else
        rig.drill.ConstantA = constant;
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    // The answer follows the replaced constant, for example -７ where the draws had made 2, while
    // the numerator checked next still shows the 2.
    QCOMPARE(rig.caption(Slot::Label4_0), answer);
    QCOMPARE(rig.caption(Slot::Label2_1), u"２"_s); // the question itself stays
}

QTEST_APPLESS_MAIN(TestAskConstantInverse)
#include "tst_askconstantinverse.moc"
