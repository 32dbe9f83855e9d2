// 反比例 / 式 with scripted draws: every pair of signs, the edge draws, answers on and off.
#include "questions/questions.h"
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The data rows script the four draws of one AskFormulaInverse question and check the trace, the
// drill's values and the board once it has ended. The second test swaps the pair while the
// question is paused, which shows that the answer is worked out late, from the values then in the
// drill.
class TestAskFormulaInverse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerReadsPairBack_data();
    void answerReadsPairBack();
};

namespace {

// Records every change of the question line into the trace, so that the trace shows whether a
// dot comes before or after its cue.
void traceLine(Rig &rig)
{
    // The board is both sender and context object, so the connection ends with the board. The
    // lambda holds the rig by reference, which is fine because the board lives inside that rig.
    QObject::connect(&rig.drill.board, &Board::changed, &rig.drill.board, [&rig](Slot slot) {
        if (slot == Slot::Label2_0)
            rig.trace << u"line "_s + rig.caption(Slot::Label2_0);
    });
}

} // namespace

void TestAskFormulaInverse::question_data()
{
    // The order of the draws is fixed. The rows agree with |x| = floor(5r) + 1, negative below
    // 0.5, and |y| = floor(8r) + 1, negative below 0.4: the draws 0.3, 0.0, 0.25, 0.4 give x = -2
    // and y = 3.
    QTest::addColumn<QList<float>>("draws"); // x, sign of x, y, sign of y
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("fractionShownBefore"); // Label4_1, Label4_2 as left earlier
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QList<float>>("lefts"); // numerator, denominator

    // The Lefts follow the sign of the product, not of x or y: -5 and -8 give 40 and use this
    // pair, while 5 and -8 give -40 and use the other.
    const QList<float> positive{780, 820};
    const QList<float> negative{825, 870};
    QTest::newRow("x = -2, y = 3")
        << QList<float>{0.3f, 0.0f, 0.25f, 0.4f} << true << false << u"χ= -２ のとき ｙ= ３ ・"_s
        << -2.0 << 3.0 << u"ｙ= -－"_s << u"６"_s << negative;
    QTest::newRow("x = 4, y = 5") << QList<float>{0.7f, 0.5f, 0.5f, 0.9f} << true << false
                                  << u"χ= ４ のとき ｙ= ５ ・"_s << 4.0 << 5.0 << u"ｙ= －"_s
                                  << u"２０"_s << positive;
    QTest::newRow("constant 1 is still a fraction")
        << QList<float>{0.0f, 0.5f, 0.0f, 0.4f} << true << false << u"χ= １ のとき ｙ= １ ・"_s
        << 1.0 << 1.0 << u"ｙ= －"_s << u"１"_s << positive;
    // The y draw of 0.4 lies exactly on its limit and still gives a plus, so this row pins both
    // limits at once.
    QTest::newRow("constant -1, x sign just below 0.5")
        << QList<float>{0.0f, 0.4999999f, 0.0f, 0.4f} << true << false
        << u"χ= -１ のとき ｙ= １ ・"_s << -1.0 << 1.0 << u"ｙ= -－"_s << u"１"_s << negative;
    QTest::newRow("x = 5, y = -8 from the largest draws")
        << QList<float>{LargestDraw, LargestDraw, LargestDraw, 0.3999999f} << true << true
        << u"χ= ５ のとき ｙ= -８ ・"_s << 5.0 << -8.0 << u"ｙ= -－"_s << u"４０"_s << negative;
    QTest::newRow("both negative")
        << QList<float>{0.9f, 0.1f, 0.9f, 0.0f} << true << false << u"χ= -５ のとき ｙ= -８ ・"_s
        << -5.0 << -8.0 << u"ｙ= －"_s << u"４０"_s << positive;
    // The two rows without answers differ in fractionShownBefore, so a question that hid or showed
    // the fraction slots on its own would fail one of them.
    QTest::newRow("answers off, fraction slots left hidden")
        << QList<float>{0.5f, 0.2f, 0.6f, 0.2f} << false << false << u"χ= -３ のとき ｙ= -５ ・"_s
        << -3.0 << -5.0 << QString() << QString() << QList<float>{};
    QTest::newRow("answers off, fraction slots left shown")
        << QList<float>{0.5f, 0.6f, 0.6f, 0.6f} << false << true << u"χ= ３ のとき ｙ= ５ ・"_s
        << 3.0 << 5.0 << QString() << QString() << QList<float>{};
}

void TestAskFormulaInverse::question()
{
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(bool, fractionShownBefore);
    QFETCH(QString, line);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, answer);
    QFETCH(QString, numerator);
    QFETCH(QList<float>, lefts);

    Rig rig;
    Board &b = rig.drill.board;
    // The presets of the kind, and what an earlier question may have left.
    b.setCaption(Slot::Label3, u"【反比例】"_s);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setCaption(Slot::Label2_1, u"1"_s);
    b.setCaption(Slot::Label2_2, u"χ"_s);
    b.setVisible(Slot::Label4_1, fractionShownBefore);
    b.setVisible(Slot::Label4_2, fractionShownBefore);
    b.setCaption(Slot::Label4_0, u"ｙ= －"_s);
    b.setCaption(Slot::Label4_1, u"１２"_s);
    b.setCaption(Slot::Label4_2, u"χ"_s);
    // No row expects 111 or 222, so a Left that was not touched can be told from one that was set.
    b.setLeft(Slot::Label4_1, 111);
    b.setLeft(Slot::Label4_2, 222);
    // These two values must come out unchanged in value and type, because this kind keeps its pair
    // in ValueX and ConstantA.
    rig.drill.FracNum = int16_t(-1);
    rig.drill.FracDen = 5.0f;
    traceLine(rig);

    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    QCOMPARE(rig.ask(AskFormulaInverse), QString());

    // The whole line stands before the first cue; each further dot comes before its cue.
    const qsizetype firstCue = rig.trace.indexOf(u"cue"_s);
    // indexOf gives -1 when there is no cue, and 0 would leave no entry before it to read, so both
    // must be ruled out here.
    QVERIFY(firstCue > 0);
    QCOMPARE(rig.trace[firstCue - 1], u"line "_s + line);
    // The comparison runs to the end of the trace, so an extra cue, wait or change of the question
    // line fails too. The line already ends in one dot; two more follow, and the last wait has
    // neither dot nor cue.
    QCOMPARE(rig.trace.mid(firstCue),
             (QStringList{u"cue"_s, u"wait 1000"_s, u"line "_s + line + u"・"_s, u"cue"_s,
                          u"wait 1000"_s, u"line "_s + line + u"・・"_s, u"cue"_s, u"wait 1000"_s,
                          u"wait 1000"_s}));
    QCOMPARE(rig.lineAtWait,
             (QStringList{line, line + u"・"_s, line + u"・・"_s, line + u"・・"_s}));

    // The stored type is part of the check, and it comes first because std::get throws when the
    // variant holds another alternative.
    QVERIFY(std::holds_alternative<float>(rig.drill.ValueX));
    QCOMPARE(std::get<float>(rig.drill.ValueX), float(x));
    QVERIFY(std::holds_alternative<float>(rig.drill.ConstantA)); // y of the pair
    QCOMPARE(std::get<float>(rig.drill.ConstantA), float(y));
    QCOMPARE(std::get<int16_t>(rig.drill.FracNum), int16_t(-1));
    QCOMPARE(std::get<float>(rig.drill.FracDen), 5.0f);

    // Never this kind's slots.
    QCOMPARE(rig.caption(Slot::Label3), u"【反比例】"_s);
    QVERIFY(!rig.visible(Slot::Label2_1));
    QVERIFY(!rig.visible(Slot::Label2_2));
    QCOMPARE(rig.caption(Slot::Label2_1), u"1"_s);
    QCOMPARE(rig.caption(Slot::Label2_2), u"χ"_s);

    QCOMPARE(rig.caption(Slot::Label4_0), answer);
    QCOMPARE(rig.caption(Slot::Label4_1), numerator);
    if (answers) {
        QVERIFY(rig.visible(Slot::Label4_1));
        QVERIFY(rig.visible(Slot::Label4_2));
        QCOMPARE(rig.caption(Slot::Label4_2), u"χ"_s);
        // lefts is empty in the rows without answers, so it may be indexed in this branch only.
        QCOMPARE(rig.left(Slot::Label4_1), lefts[0]);
        QCOMPARE(rig.left(Slot::Label4_2), lefts[1]);
    } else {
        // With answers off the three captions are emptied, but visibility and Left stay as the
        // earlier question left them.
        QCOMPARE(rig.visible(Slot::Label4_1), fractionShownBefore);
        QCOMPARE(rig.visible(Slot::Label4_2), fractionShownBefore);
        QCOMPARE(rig.caption(Slot::Label4_2), QString());
        QCOMPARE(rig.left(Slot::Label4_1), 111.0f);
        QCOMPARE(rig.left(Slot::Label4_2), 222.0f);
    }
}

void TestAskFormulaInverse::answerReadsPairBack_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("yIsFractionMark"); // y left as the 16-bit 0 of a unit fraction
    QTest::addColumn<float>("y");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("numerator");

    // 3 * -4 = -12 replaces the drawn 4 * 5 = 20, so the minus and the 12 can come only from the
    // swapped pair.
    QTest::newRow("another pair") << 3.0f << false << -4.0f << u"ｙ= -－"_s << u"１２"_s;
    // A product of 0 has neither sign: the line keeps only "ｙ= " over an empty numerator.
    QTest::newRow("a unit fraction's 0") << 6.0f << true << 0.0f << u"ｙ= "_s << QString();
    QTest::newRow("an x of 0") << 0.0f << false << 2.0f << u"ｙ= "_s << QString();
}

void TestAskFormulaInverse::answerReadsPairBack()
{
    QFETCH(float, x);
    QFETCH(bool, yIsFractionMark);
    QFETCH(float, y);
    QFETCH(QString, answer);
    QFETCH(QString, numerator);

    // A run started during the reveal leaves its own values behind; the answer uses them.
    Rig rig;
    rig.draws = {0.7f, 0.5f, 0.5f, 0.9f}; // x = 4, y = 5
    rig.controls.check1 = 1;
    rig.drill.runs.push(AskFormulaInverse(rig.drill));
    // The push runs the question up to its first wait. One recorded wait means that the pair is
    // already drawn and the answer not yet written, the moment at which a swap can show a
    // difference.
    QCOMPARE(rig.waits.size(), std::size_t(1));
    rig.drill.ValueX = x;
    if (yIsFractionMark)
        rig.drill.ConstantA = int16_t(0);
    else
        rig.drill.ConstantA = y;
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.caption(Slot::Label4_0), answer);
    QCOMPARE(rig.caption(Slot::Label4_1), numerator);
    QCOMPARE(rig.caption(Slot::Label4_2), u"χ"_s);
    // The numerator slot is shown even for a product of 0, when its text is empty.
    QVERIFY(rig.visible(Slot::Label4_1));
}

// No application object is created, so the tests must not rely on an event loop; rig.clock moves
// the time. The .moc include below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestAskFormulaInverse)
#include "tst_askformulainverse.moc"
