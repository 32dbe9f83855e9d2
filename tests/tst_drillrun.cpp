// The drill run: presets, numbering, the end value, nesting, pausing and quitting.
#include "core/seededrandom.h"
#include "rig.h"
#include "run/drillrun.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A rig whose draws come from a fixed seed, recording every question number shown.
struct RunRig : Rig {
    SeededRandom random{20261222};
    QStringList numbers;
    RunRig()
    {
        fallback = [this] { return random(); };
        // Each change signalled for Label9 adds an entry, so the list also shows a number that is
        // set twice or out of order. The lambdas here capture this, so the rig must stay where it
        // was made.
        QObject::connect(&drill.board, &Board::changed, [this](Slot s) {
            if (s == Slot::Label9)
                numbers << drill.board.caption(Slot::Label9);
        });
    }
    // The run goes on inside this call up to its first wait, so the first question is already on
    // the board when it returns.
    void start() { drill.runs.push(drillRun(drill)); }
};

// The captions for from to to, both included, in full-width digits. It is empty when to is below
// from, which is what a row expecting 0 questions compares with.
QStringList numbered(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << u"第"_s + wideDigits(int64_t(i)) + u"問"_s;
    return list;
}

} // namespace

class TestDrillRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionCountFromCombo2_data();
    void questionCountFromCombo2();
    void lastQuestionIsClamped_data();
    void lastQuestionIsClamped();
    void commonAndRowPresets();
    void noSelectedRowAsksNothing();
    void nestedRunSharesQuestionNo_data();
    void nestedRunSharesQuestionNo();
    void kindAndCountAreFixedAtStart();
    void pauseWhileIdleHoldsFirstWait();
    void quitInMiddleStopsEverything();
    void tenThousandNestedRuns();
};

void TestDrillRun::questionCountFromCombo2_data()
{
    QTest::addColumn<QString>("combo2");
    QTest::addColumn<int>("questions");
    QTest::newRow("10") << u"10"_s << 10;
    QTest::newRow("3") << u"3"_s << 3;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("2.5 counts its whole part") << u"2.5"_s << 2;
    QTest::newRow("negative") << u"-4"_s << 0;
    QTest::newRow("not a number") << u"十"_s << 0;
}

void TestDrillRun::questionCountFromCombo2()
{
    QFETCH(QString, combo2);
    QFETCH(int, questions);
    RunRig rig;
    rig.controls.combo2 = combo2;
    rig.start();
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.numbers, numbered(1, questions));
    QCOMPARE(rig.cues, 3 * questions);
    QCOMPARE(int(rig.waits.size()), 4 * questions);
    // The counter ends one past the last question: 4 after three questions, and 1 when none is
    // asked, since the run sets it before testing the end.
    QCOMPARE(rig.drill.QuestionNo, int64_t(questions + 1));
    if (questions == 0)
        QCOMPARE(rig.caption(Slot::Label9), u"第１０問"_s); // the board keeps what it showed
}

// The cap is one below the largest qint64 because the counter steps one past the last question,
// and that step must still fit. Fractions are cut, not rounded: 0.999 gives 0.
void TestDrillRun::lastQuestionIsClamped_data()
{
    QTest::addColumn<double>("endValue");
    QTest::addColumn<qint64>("last");
    QTest::newRow("below 1") << 0.999 << qint64(0);
    QTest::newRow("1") << 1.0 << qint64(1);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                              << std::numeric_limits<qint64>::max() - 1;
    QTest::newRow("1e300") << 1e300 << std::numeric_limits<qint64>::max() - 1;
    QTest::newRow("-infinite") << -std::numeric_limits<double>::infinity() << qint64(0);
}

void TestDrillRun::lastQuestionIsClamped()
{
    QFETCH(double, endValue);
    QFETCH(qint64, last);
    QCOMPARE(lastQuestion(endValue), last);
}

// Each property is first moved off its preset, so the checks hold only if the start itself puts it
// back, for example the font from 60 to 72.
void TestDrillRun::commonAndRowPresets()
{
    RunRig rig;
    rig.drill.board.setFontPt(Slot::Label2_0, 60);
    rig.drill.board.setTop(Slot::Label4_2, 265);
    rig.drill.board.setTop(Slot::Label2_2, 81);
    rig.drill.board.hide(Slot::Label8);
    rig.drill.board.setCaption(Slot::Label8, QString());
    rig.controls.combo2 = u"1"_s;
    rig.start();
    QCOMPARE(rig.drill.board[Slot::Label2_0].fontPt, 72.0);
    QCOMPARE(rig.drill.board.top(Slot::Label4_2), 280.0f);
    QCOMPARE(rig.drill.board.top(Slot::Label2_2), 96.0f);
    QVERIFY(rig.visible(Slot::Label8));
    QCOMPARE(rig.caption(Slot::Label8), u"について"_s);
    QCOMPARE(rig.caption(Slot::Label9), u"第１問"_s);
}

void TestDrillRun::noSelectedRowAsksNothing()
{
    RunRig rig;
    rig.controls.option = -1;
    rig.drill.QuestionNo = 7;
    rig.drill.board.setFontPt(Slot::Label2_0, 60);
    rig.start();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.drill.board[Slot::Label2_0].fontPt, 72.0); // the common presets still apply
    QVERIFY(rig.numbers.isEmpty());
    // Without a row the counter is not touched, unlike a count of 0, which leaves it at 1.
    QCOMPARE(rig.drill.QuestionNo, int64_t(7));
}

// Both runs step the same counter. With 5 inside 10, the nested run leaves 6, the outer one
// finishes its third question, steps to 7 and asks 7 to 10: 3 + 5 + 4 = 12 questions, ending at
// 11. With 10 inside, it is left at 11, steps to 12 and the outer run is over.
void TestDrillRun::nestedRunSharesQuestionNo_data()
{
    QTest::addColumn<QString>("nested");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<qint64>("finalNo");
    QTest::newRow("10 inside 10: the third question ends it")
        << u"10"_s << numbered(1, 3) + numbered(1, 10) << 13 << qint64(12);
    QTest::newRow("5 inside 10: on from the seventh")
        << u"5"_s << numbered(1, 3) + numbered(1, 5) + numbered(7, 10) << 12 << qint64(11);
    QTest::newRow("0 inside 10: on from the second")
        << u"0"_s << numbered(1, 3) + numbered(2, 10) << 12 << qint64(11);
}

void TestDrillRun::nestedRunSharesQuestionNo()
{
    QFETCH(QString, nested);
    QFETCH(QStringList, numbers);
    QFETCH(int, questions);
    QFETCH(qint64, finalNo);
    RunRig rig;
    rig.start();
    while (rig.caption(Slot::Label9) != u"第３問"_s)
        rig.clock.advance(1);
    rig.clock.advance(1500); // in the middle of the third question's second step
    rig.controls.combo2 = nested;
    rig.start();
    // A nested run of 0 questions never waits, so it has already left the stack when start
    // returns.
    QCOMPARE(rig.drill.runs.depth(), nested == u"0"_s ? 1u : 2u);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.numbers, numbers);
    // Four waits for each question, the interrupted one included: the outer run's held wait is
    // taken up again, not begun anew.
    QCOMPARE(int(rig.waits.size()), 4 * questions);
    QCOMPARE(rig.cues, 3 * questions);
    QCOMPARE(rig.drill.QuestionNo, finalNo);
}

void TestDrillRun::kindAndCountAreFixedAtStart()
{
    RunRig rig;
    rig.controls.combo2 = u"2"_s;
    rig.start();
    // The run is held in its first wait here, so a later read of either control would show up as a
    // different list of numbers.
    rig.controls.option = -1;
    rig.controls.combo2 = u"9"_s;
    rig.clock.runUntilIdle();
    QCOMPARE(rig.numbers, numbered(1, 2));
}

void TestDrillRun::pauseWhileIdleHoldsFirstWait()
{
    RunRig rig;
    rig.drill.setPaused(true);
    rig.start();
    QCOMPARE(rig.caption(Slot::Label9), u"第１問"_s);
    QCOMPARE(rig.caption(Slot::Label3), u"比例定数は ・"_s);
    rig.clock.advance(100'000);
    QCOMPARE(rig.waits.size(), 1u);
    rig.drill.setPaused(false);
    // The wait is long overdue, so lifting the pause ends it within the call and the second step
    // shows without the clock moving.
    QCOMPARE(rig.caption(Slot::Label3), u"比例定数は ・・ "_s);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.numbers, numbered(1, 10));
}

void TestDrillRun::quitInMiddleStopsEverything()
{
    RunRig rig;
    rig.start();
    // This stops the first run between two waits' ends, and the nested one is then stopped
    // likewise, so clear has to end both a suspended run and a waiting one.
    rig.clock.advance(2500);
    rig.controls.combo2 = u"3"_s;
    rig.start();
    rig.clock.advance(1500);
    const QStringList before = rig.numbers;
    const auto waits = rig.waits.size();
    rig.drill.runs.clear();
    QVERIFY(rig.drill.runs.idle());
    QVERIFY(!rig.clock.deadline.has_value());
    rig.clock.advance(100'000);
    QCOMPARE(rig.numbers, before);
    QCOMPARE(rig.waits.size(), waits);
}

// Every start suspends the run below in its first question. As they unwind the shared counter goes
// 2, 3, 4 and on, always past the end value of 1, so each run asks just one question.
void TestDrillRun::tenThousandNestedRuns()
{
    RunRig rig;
    rig.controls.combo2 = u"1"_s;
    for (int i = 0; i < 10'000; ++i)
        rig.start();
    QCOMPARE(rig.drill.runs.depth(), 10'000u);
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.numbers.size(), 10'000);
    QCOMPARE(int(rig.waits.size()), 4 * 10'000);
}

// No application object is made; the waits end through the rig's fake clock, so the tests take no
// real waiting time.
QTEST_APPLESS_MAIN(TestDrillRun)
#include "tst_drillrun.moc"
