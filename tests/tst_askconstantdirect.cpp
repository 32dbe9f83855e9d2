// 比例 / 比例定数 with scripted draws: one row per branch of the constant.
#include "questions/questions.h"
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each row scripts three draws, runs AskConstantDirect to its end on the rig's clock, then
// compares the board, the drill's state and the order of cues and waits. The first draw picks the
// form: below 0.7 a whole constant, otherwise a unit fraction. The other two change their meaning
// with it: digit then sign for a whole constant, sign then denominator for a fraction. The last
// test changes the board by hand while the question waits.
class TestAskConstantDirect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerReadsSignFromNumeratorPlace();
};

void TestAskConstantDirect::question_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    // ConstantA is 0 for a fraction, so the fraction's value is checked through the labels alone.
    QTest::addColumn<double>("constant");
    QTest::addColumn<QString>("answer");
    // For a fraction: the Lefts of the numerator and denominator, and the denominator's text.
    QTest::addColumn<QList<float>>("lefts");
    QTest::addColumn<QString>("denominator");

    // An empty list of Lefts is what tells question() that the row is a whole constant.
    const QList<float> whole;
    QTest::newRow("1 has no blank and no digit")
        << QList<float>{0.0f, 0.0f, 0.4f} << true << u"ｙ =χ"_s << 1.0 << u"     １"_s << whole
        << QString();
    QTest::newRow("-1") << QList<float>{0.1f, 0.05f, 0.3f} << true << u"ｙ = -χ"_s << -1.0
                        << u"    -１"_s << whole << QString();
    // The digit is floor(r * 9) + 1: 0.15 * 9 = 1.35 gives 2.
    QTest::newRow("2") << QList<float>{0.5f, 0.15f, 0.9f} << true << u"ｙ = ２χ"_s << 2.0
                       << u"     ２"_s << whole << QString();
    // 0.6999999 is just under the limit and still gives a whole constant; the first fraction row
    // starts at 0.7 itself.
    QTest::newRow("9 from the largest draw")
        << QList<float>{0.6999999f, LargestDraw, LargestDraw} << true << u"ｙ = ９χ"_s << 9.0
        << u"     ９"_s << whole << QString();
    QTest::newRow("-2") << QList<float>{0.2f, 0.12f, 0.0f} << true << u"ｙ = -２χ"_s << -2.0
                        << u"    -２"_s << whole << QString();
    // A sign draw under 0.4 is a minus: 0.3999999 gives one here, while 0.4 in the first row gives
    // a plus.
    QTest::newRow("-9") << QList<float>{0.0f, 0.99f, 0.3999999f} << true << u"ｙ = -９χ"_s << -9.0
                        << u"    -９"_s << whole << QString();
    QTest::newRow("whole, answers off") << QList<float>{0.0f, 0.5f, 0.5f} << false << u"ｙ = ５χ"_s
                                        << 5.0 << QString() << whole << QString();
    // The denominator is floor(r * 8) + 2, so 0.0 gives 2, and 0.5 gives the 6 of the last row.
    QTest::newRow("positive fraction 1/2")
        << QList<float>{0.7f, 0.4f, 0.0f} << true << u"ｙ = －χ"_s << 0.0 << u"     －"_s
        << QList<float>{315, 358} << u"２"_s;
    QTest::newRow("negative fraction 1/9 from the largest draw")
        << QList<float>{LargestDraw, 0.0f, LargestDraw} << true << u"ｙ = -－χ"_s << 0.0
        << u"   -－"_s << QList<float>{360, 408} << u"９"_s;
    QTest::newRow("fraction, answers off")
        << QList<float>{0.8f, 0.5f, 0.5f} << false << u"ｙ = －χ"_s << 0.0 << QString()
        << QList<float>{315, 358} << u"６"_s;
}

void TestAskConstantDirect::question()
{
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    QFETCH(double, constant);
    QFETCH(QString, answer);
    QFETCH(QList<float>, lefts);
    QFETCH(QString, denominator);

    Rig rig;
    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    QCOMPARE(rig.ask(AskConstantDirect), QString());

    // The fourth wait has no cue before it, and the prompt gains no dot for it.
    QCOMPARE(rig.trace, (QStringList{u"cue"_s, u"wait 1000"_s, u"cue"_s, u"wait 1000"_s, u"cue"_s,
                                     u"wait 1000"_s, u"wait 1000"_s}));
    QCOMPARE(rig.promptAtWait, (QStringList{u"比例定数は ・"_s, u"比例定数は ・・ "_s,
                                            u"比例定数は ・・・"_s, u"比例定数は ・・・"_s}));
    QCOMPARE(rig.lineAtWait.first(), line);
    QCOMPARE(rig.caption(Slot::Label2_0), line);
    QCOMPARE(toDouble(rig.drill.ConstantA), constant);
    QCOMPARE(rig.caption(Slot::Label4_0), answer);

    const bool fraction = !lefts.isEmpty();
    // The answer's fraction labels follow the form of the constant and not check1: with answers
    // off they are visible but empty.
    QCOMPARE(rig.visible(Slot::Label2_1), fraction);
    QCOMPARE(rig.visible(Slot::Label2_2), fraction);
    QCOMPARE(rig.visible(Slot::Label4_1), fraction);
    QCOMPARE(rig.visible(Slot::Label4_2), fraction);
    if (fraction) {
        QVERIFY(std::holds_alternative<int16_t>(rig.drill.ConstantA));
        QCOMPARE(rig.caption(Slot::Label2_1), u"1"_s); // the half-width one
        QCOMPARE(rig.caption(Slot::Label2_2), denominator);
        QCOMPARE(rig.left(Slot::Label2_1), lefts[0]);
        QCOMPARE(rig.left(Slot::Label2_2), lefts[1]);
        QCOMPARE(rig.left(Slot::Label4_1), 800.0f);
        QCOMPARE(rig.left(Slot::Label4_2), 850.0f);
        QCOMPARE(rig.caption(Slot::Label4_1), answers ? u"1"_s : QString());
        QCOMPARE(rig.caption(Slot::Label4_2), answers ? denominator : QString());
    } else {
        QVERIFY(std::holds_alternative<float>(rig.drill.ConstantA));
    }
}

void TestAskConstantDirect::answerReadsSignFromNumeratorPlace()
{
    // A run started during the reveal leaves the board as it was: the answer follows the
    // numerator's place at the moment of answering.
    Rig rig;
    rig.draws = {0.9f, 0.9f, 0.3f}; // a positive fraction 1/4
    rig.controls.check1 = 1;
    rig.controls.check2 = 1;
    rig.drill.runs.push(AskConstantDirect(rig.drill));
    // push() has already run the question up to its first wait, so these changes are not
    // overwritten by the drawn formula.
    rig.drill.board.setLeft(Slot::Label2_1, 360);
    rig.drill.board.setCaption(Slot::Label2_2, u"７"_s);
    rig.clock.runUntilIdle();
    // Drawn as +1/4, answered as -1/7: sign and denominator are both read from the board.
    QCOMPARE(rig.caption(Slot::Label4_0), u"   -－"_s);
    QCOMPARE(rig.caption(Slot::Label4_2), u"７"_s);
    QCOMPARE(rig.cues, 0); // muted
}

QTEST_APPLESS_MAIN(TestAskConstantDirect)
#include "tst_askconstantdirect.moc"
