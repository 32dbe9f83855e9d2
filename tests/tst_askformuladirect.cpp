// 比例 / 式 with scripted draws: whole and unit-fraction constants, every sign, the edge draws.
#include "questions/questions.h"
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks a question that gives one pair of χ and y and asks for the formula y = aχ. The rows
// script five draws each and cover whole constants and unit fractions; question() plays them on a
// Rig whose trace also takes in each change of the question line, so that the order of text, cue
// and wait can be compared as one list. Afterwards it checks the answer's slots and the types and
// values left in the drill, including what each branch must leave alone. The last test replaces
// the stored formula during the reveal, in both directions between whole and fraction.
class TestAskFormulaDirect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void answerReadsFormulaBack();
};

namespace {

// Records every change of the question line into the trace, so that the trace shows whether a
// dot comes before or after its cue.
void traceLine(Rig &rig)
{
    // The lambda keeps a reference to the rig, which is sound because the board that sends the
    // signal is part of that same rig. Connect before the question is asked, or its first lines
    // are missing from the trace.
    QObject::connect(&rig.drill.board, &Board::changed, &rig.drill.board, [&rig](Slot slot) {
        if (slot == Slot::Label2_0)
            rig.trace << u"line "_s + rig.caption(Slot::Label2_0);
    });
}

// From the first cue on: three cues and four waits, each further dot written before its cue.
QStringList revealTrace(const QString &line)
{
    // The third cue is followed by two waits with no change of the line between them. The first
    // dot is already part of the line passed in, so only two are added here.
    return {u"cue"_s, u"wait 1000"_s, u"line "_s + line + u"・"_s,
            u"cue"_s, u"wait 1000"_s, u"line "_s + line + u"・・"_s,
            u"cue"_s, u"wait 1000"_s, u"wait 1000"_s};
}

} // namespace

// The first draw picks the kind, whole below 0.7. The sign of the constant is negative below 0.4,
// but the sign of x is negative below 0.5, so the same draw can give different signs in the two
// places.
void TestAskFormulaDirect::question_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("constant");
    QTest::addColumn<double>("x");
    // Unit fraction only: FracNum, FracDen, and the Lefts of the answer's 1 and denominator.
    QTest::addColumn<int>("num");
    QTest::addColumn<double>("den");
    QTest::addColumn<QList<float>>("lefts");

    const QList<float> whole;
    // Whole: kind, a, sign of a, x, sign of x.
    QTest::newRow("x = -3 with a = 2")
        << QList<float>{0.0f, 0.15f, 0.5f, 0.25f, 0.0f} << true << u"χ= -３ のとき ｙ= -６ ・"_s
        << u"ｙ = ２χ"_s << 2.0 << -3.0 << 0 << 0.0 << whole;
    QTest::newRow("1 has no blank before chi")
        << QList<float>{0.0f, 0.0f, 0.4f, 0.0f, 0.5f} << true << u"χ= １ のとき ｙ= １ ・"_s
        << u"ｙ =χ"_s << 1.0 << 1.0 << 0 << 0.0 << whole;
    // Sizes 1 and 5, both negative: -1 × -5 gives the y of 5 without a minus. The kind's draw,
    // too, is just below its threshold.
    QTest::newRow("-1, sign draws just below their thresholds")
        << QList<float>{0.6999999f, 0.05f, 0.3999999f, 0.5f, 0.4999999f} << true
        << u"χ= -５ のとき ｙ= ５ ・"_s << u"ｙ = -χ"_s << -1.0 << -5.0 << 0 << 0.0 << whole;
    // The largest product, 9 × 9, is the case where y needs two full-width digits.
    QTest::newRow("81 from the largest draws")
        << QList<float>{0.0f, LargestDraw, LargestDraw, LargestDraw, LargestDraw} << true
        << u"χ= ９ のとき ｙ= ８１ ・"_s << u"ｙ = ９χ"_s << 9.0 << 9.0 << 0 << 0.0 << whole;
    QTest::newRow("-9 with positive x")
        << QList<float>{0.2f, 0.95f, 0.0f, 0.0f, LargestDraw} << true
        << u"χ= １ のとき ｙ= -９ ・"_s << u"ｙ = -９χ"_s << -9.0 << 1.0 << 0 << 0.0 << whole;
    QTest::newRow("both negative")
        << QList<float>{0.1f, 0.45f, 0.2f, 0.7f, 0.3f} << true << u"χ= -７ のとき ｙ= ３５ ・"_s
        << u"ｙ = -５χ"_s << -5.0 << -7.0 << 0 << 0.0 << whole;
    QTest::newRow("whole, answers off")
        << QList<float>{0.3f, 0.5f, 0.5f, 0.5f, 0.0f} << false << u"χ= -５ のとき ｙ= -２５ ・"_s
        << QString() << 5.0 << -5.0 << 0 << 0.0 << whole;

    // Unit fraction: kind, sign of FracNum, d, k, sign of x.
    QTest::newRow("positive 1/2, smallest draws")
        << QList<float>{0.7f, 0.4f, 0.0f, 0.0f, 0.5f} << true << u"χ= ２ のとき ｙ= １ ・"_s
        << u"ｙ= －χ"_s << 0.0 << 2.0 << 1 << 2.0 << QList<float>{790, 830};
    // The denominator d is 6 and the factor k is 3. x is their product 18, so that y = -18/6 = -3
    // stays whole.
    QTest::newRow("negative 1/6, largest draws")
        << QList<float>{LargestDraw, 0.0f, LargestDraw, LargestDraw, LargestDraw} << true
        << u"χ= １８ のとき ｙ= -３ ・"_s << u"ｙ= -－χ"_s << 0.0 << 18.0 << -1 << 6.0
        << QList<float>{835, 880};
    // A draw of 0.5 gives d = 4 and k = 2, so x is -8 and y is -8 × -1/4 = 2.
    QTest::newRow("negative 1/4 with negative x")
        << QList<float>{0.9f, 0.3999999f, 0.5f, 0.5f, 0.1f} << true << u"χ= -８ のとき ｙ= ２ ・"_s
        << u"ｙ= -－χ"_s << 0.0 << -8.0 << -1 << 4.0 << QList<float>{835, 880};
    QTest::newRow("positive 1/3 with negative x")
        << QList<float>{0.75f, 0.5f, 0.3f, 0.0f, 0.0f} << true << u"χ= -３ のとき ｙ= -１ ・"_s
        << u"ｙ= －χ"_s << 0.0 << -3.0 << 1 << 3.0 << QList<float>{790, 830};
    // With answers off the places are not set, so this row has no lefts; question() must not index
    // them.
    QTest::newRow("fraction, answers off")
        << QList<float>{0.8f, 0.5f, 0.5f, 0.5f, 0.9f} << false << u"χ= ８ のとき ｙ= ２ ・"_s
        << QString() << 0.0 << 8.0 << 1 << 4.0 << QList<float>{};
}

void TestAskFormulaDirect::question()
{
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(double, constant);
    QFETCH(double, x);
    QFETCH(int, num);
    QFETCH(double, den);
    QFETCH(QList<float>, lefts);

    Rig rig;
    Board &b = rig.drill.board;
    // The presets of the kind, and what an earlier question may have left.
    b.setCaption(Slot::Label3, u"【比例】"_s);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setCaption(Slot::Label2_1, u"1"_s);
    b.setCaption(Slot::Label2_2, u"２"_s);
    b.show(Slot::Label4_1);
    b.show(Slot::Label4_2);
    b.setCaption(Slot::Label4_0, u"ｙ= －χ"_s);
    // Places that no answer uses, so that a later check can tell whether the question moved these
    // slots.
    b.setLeft(Slot::Label4_1, 111);
    b.setLeft(Slot::Label4_2, 222);
    rig.drill.FracNum = int16_t(-1);
    rig.drill.FracDen = 5.0; // a double, to see that a whole constant leaves it alone
    traceLine(rig);

    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.check1 = answers ? 1 : 0;
    QCOMPARE(rig.ask(AskFormulaDirect), QString());

    // The whole line stands before the first cue.
    const qsizetype firstCue = rig.trace.indexOf(u"cue"_s);
    // Guards the index below: without a cue indexOf gives -1, and with no line written before the
    // cue it gives 0. How often the line changes before the first cue is left open; only the last
    // text counts.
    QVERIFY(firstCue > 0);
    QCOMPARE(rig.trace[firstCue - 1], u"line "_s + line);
    QCOMPARE(rig.trace.mid(firstCue), revealTrace(line));
    QCOMPARE(rig.lineAtWait,
             (QStringList{line, line + u"・"_s, line + u"・・"_s, line + u"・・"_s}));
    QCOMPARE(rig.caption(Slot::Label4_0), answer);

    // Never this kind's slots.
    QCOMPARE(rig.caption(Slot::Label3), u"【比例】"_s);
    QVERIFY(!rig.visible(Slot::Label2_1));
    QVERIFY(!rig.visible(Slot::Label2_2));
    QCOMPARE(rig.caption(Slot::Label2_1), u"1"_s);
    QCOMPARE(rig.caption(Slot::Label2_2), u"２"_s);

    QVERIFY(std::holds_alternative<float>(rig.drill.ValueX));
    QCOMPARE(std::get<float>(rig.drill.ValueX), float(x));
    // A FracNum of 0 in the row stands for a whole constant, as a unit fraction has 1 or -1 there.
    const bool fraction = num != 0;
    const bool shown = fraction && answers;
    // Unlike the answer's text, the fraction slots are hidden, not just emptied, when answers are
    // off or the constant is whole.
    QCOMPARE(rig.visible(Slot::Label4_1), shown);
    QCOMPARE(rig.visible(Slot::Label4_2), shown);
    if (fraction) {
        QVERIFY(std::holds_alternative<int16_t>(rig.drill.ConstantA));
        QCOMPARE(std::get<int16_t>(rig.drill.ConstantA), int16_t(0));
        QVERIFY(std::holds_alternative<int16_t>(rig.drill.FracNum));
        QCOMPARE(std::get<int16_t>(rig.drill.FracNum), int16_t(num));
        QVERIFY(std::holds_alternative<float>(rig.drill.FracDen));
        QCOMPARE(std::get<float>(rig.drill.FracDen), float(den));
    } else {
        QVERIFY(std::holds_alternative<float>(rig.drill.ConstantA));
        QCOMPARE(std::get<float>(rig.drill.ConstantA), float(constant));
        // A whole constant leaves the previous fraction in place, so FracNum and FracDen mean
        // something only while ConstantA holds the int16_t 0.
        QCOMPARE(std::get<int16_t>(rig.drill.FracNum), int16_t(-1));
        QCOMPARE(std::get<double>(rig.drill.FracDen), 5.0);
    }
    if (shown) {
        QCOMPARE(rig.caption(Slot::Label4_1), u"1"_s); // the half-width one
        QCOMPARE(rig.caption(Slot::Label4_2), WideText(float(den)));
        QCOMPARE(rig.left(Slot::Label4_1), lefts[0]);
        QCOMPARE(rig.left(Slot::Label4_2), lefts[1]);
    } else {
        // The slots are placed only as a fraction answer is shown; otherwise the earlier places
        // remain.
        QCOMPARE(rig.left(Slot::Label4_1), 111.0f);
        QCOMPARE(rig.left(Slot::Label4_2), 222.0f);
    }
}

void TestAskFormulaDirect::answerReadsFormulaBack()
{
    // A run started during the reveal leaves its own formula behind; the answer gives that one.
    {
        Rig rig;
        rig.draws = {0.0f, 0.15f, 0.5f, 0.25f, 0.0f}; // a = 2
        rig.controls.check1 = 1;
        rig.drill.runs.push(AskFormulaDirect(rig.drill));
        QCOMPARE(rig.waits.size(), std::size_t(1));
        // All three values are needed to turn the whole 2 into -1/5: the int16_t 0 selects the
        // fraction form, and the other two give its sign and denominator.
        rig.drill.ConstantA = int16_t(0);
        rig.drill.FracNum = int16_t(-1);
        rig.drill.FracDen = 5.0f;
        rig.clock.runUntilIdle();
        QVERIFY(rig.drill.runs.idle());
        QCOMPARE(rig.caption(Slot::Label4_0), u"ｙ= -－χ"_s);
        QCOMPARE(rig.caption(Slot::Label4_2), u"５"_s);
        QVERIFY(rig.visible(Slot::Label4_1));
    }
    {
        Rig rig;
        rig.draws = {0.9f, 0.9f, 0.5f, 0.5f, 0.9f}; // 1/4
        rig.controls.check1 = 1;
        rig.drill.runs.push(AskFormulaDirect(rig.drill));
        // Here the constant alone is enough. The 1/4 stays behind in FracNum and FracDen, but a
        // float in ConstantA makes the answer ignore it and hide the fraction slots.
        rig.drill.ConstantA = -3.0f;
        rig.clock.runUntilIdle();
        QVERIFY(rig.drill.runs.idle());
        QCOMPARE(rig.caption(Slot::Label4_0), u"ｙ = -３χ"_s);
        QVERIFY(!rig.visible(Slot::Label4_1));
        QVERIFY(!rig.visible(Slot::Label4_2));
    }
}

QTEST_APPLESS_MAIN(TestAskFormulaDirect)
#include "tst_askformuladirect.moc"
