// The paced wait on a fake clock: when it ends, and how the pause holds it.
#include "rig.h"

#include <QTest>

#include <vector>

namespace {

Task waitOnce(int32_t ms, int &ended)
{
    co_await Delay(ms);
    ++ended;
}

Task waitChain(int count, int &ended)
{
    for (int i = 0; i < count; ++i)
        co_await waitOnce(0, ended);
}

// Waits out each of ms in turn, noting the time at which each wait ended.
Task waits(std::vector<int32_t> ms, const FakeClock &clock, std::vector<int64_t> &endedAt)
{
    for (const int32_t wait : ms) {
        co_await Delay(wait);
        endedAt.push_back(clock.t);
    }
}

} // namespace

class TestDelay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsOnceItsTimeHasPassed();
    void pauseStretchesWait_data();
    void pauseStretchesWait();
    void zeroOrNegativeGoesThroughEventLoop_data();
    void zeroOrNegativeGoesThroughEventLoop();
    void pausedZeroWaitHolds();
    void pauseHoldsWaitAlreadyDue_data();
    void pauseHoldsWaitAlreadyDue();
    void skipEndsOneWaitAsIfItsTimeHadPassed_data();
    void skipEndsOneWaitAsIfItsTimeHadPassed();
    void longChainOfInstantWaitsKeepsStackFlat();
    void destroyingRunCancelsWait();
};

void TestDelay::endsOnceItsTimeHasPassed()
{
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitOnce(1000, ended));
    rig.clock.advance(999);
    QCOMPARE(ended, 0);
    rig.clock.advance(1);
    QCOMPARE(ended, 1);
    QVERIFY(rig.drill.runs.idle());
}

void TestDelay::pauseStretchesWait_data()
{
    QTest::addColumn<int>("pauseAt");
    QTest::addColumn<int>("resumeAt");
    QTest::addColumn<int>("endsAt");
    QTest::newRow("a pause shorter than the rest does not lengthen it") << 200 << 500 << 1000;
    QTest::newRow("after a longer pause it ends on resuming") << 200 << 5200 << 5200;
    QTest::newRow("paused as the time runs out") << 999 << 1300 << 1300;
}

void TestDelay::pauseStretchesWait()
{
    QFETCH(int, pauseAt);
    QFETCH(int, resumeAt);
    QFETCH(int, endsAt);
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitOnce(1000, ended));
    rig.clock.advance(pauseAt);
    rig.drill.setPaused(true);
    rig.clock.advance(resumeAt - pauseAt);
    QCOMPARE(ended, 0); // held while paused
    rig.drill.setPaused(false);
    while (!ended && rig.clock.t < 10000)
        rig.clock.advance(1);
    QCOMPARE(ended, 1);
    QCOMPARE(int(rig.clock.t), endsAt);
}

void TestDelay::zeroOrNegativeGoesThroughEventLoop_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("0") << 0;
    QTest::newRow("-500") << -500;
    QTest::newRow("most negative") << int(std::numeric_limits<int32_t>::min());
}

void TestDelay::zeroOrNegativeGoesThroughEventLoop()
{
    QFETCH(int, ms);
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitOnce(ms, ended));
    QCOMPARE(ended, 0); // the wait handed control back to the event loop
    QVERIFY(rig.clock.deadline.has_value());
    rig.clock.advance(0);
    QCOMPARE(ended, 1);
    QCOMPARE(rig.clock.t, 0);
}

void TestDelay::pausedZeroWaitHolds()
{
    Rig rig;
    rig.drill.setPaused(true);
    int ended = 0;
    rig.drill.runs.push(waitOnce(0, ended));
    rig.clock.advance(60'000);
    QCOMPARE(ended, 0);
    rig.drill.setPaused(false);
    QCOMPARE(ended, 1);
}

void TestDelay::pauseHoldsWaitAlreadyDue_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("pauseAt");
    QTest::newRow("a wait of 0, before its turn of the event loop") << 0 << 0;
    QTest::newRow("the wait's time has just run out") << 1000 << 1000;
    QTest::newRow("long after the wait's time ran out") << 1000 << 5000;
}

// The pause comes in after the wait's time has run out but before its wake-up has had its turn:
// it still holds the run.
void TestDelay::pauseHoldsWaitAlreadyDue()
{
    QFETCH(int, ms);
    QFETCH(int, pauseAt);
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitOnce(ms, ended));
    QVERIFY(rig.clock.deadline.has_value());
    rig.clock.t = pauseAt; // time moves on, the wake-up stays pending
    rig.drill.setPaused(true);
    QCOMPARE(ended, 0);
    QVERIFY(!rig.clock.deadline.has_value()); // nothing wakes while paused
    rig.clock.advance(60'000);
    QCOMPARE(ended, 0);
    rig.drill.setPaused(false);
    QCOMPARE(ended, 1); // the time paused counted
}

void TestDelay::skipEndsOneWaitAsIfItsTimeHadPassed_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("skipAt");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("dueAfter"); // the next wait's deadline; -1: held by the pause
    QTest::newRow("running, the wait half gone") << 1000 << 300 << false << 1300;
    QTest::newRow("running, at the very start of the wait") << 1000 << 0 << false << 1000;
    QTest::newRow("running, the wait due but its wake-up not yet had")
        << 1000 << 1000 << false << 2000;
    QTest::newRow("paused, the wait half gone") << 1000 << 300 << true << -1;
    QTest::newRow("paused, long after the wait's time ran out") << 1000 << 7000 << true << -1;
    QTest::newRow("paused, a wait of 0") << 0 << 0 << true << -1;
}

// A skip ends the wait at once and the next wait counts from there; a pause goes on holding the
// next wait, and each skip moves the run on by one wait only.
void TestDelay::skipEndsOneWaitAsIfItsTimeHadPassed()
{
    QFETCH(int, ms);
    QFETCH(int, skipAt);
    QFETCH(bool, paused);
    QFETCH(int, dueAfter);
    Rig rig;
    std::vector<int64_t> endedAt;
    rig.drill.setPaused(paused);
    rig.drill.runs.push(waits({ms, ms, ms}, rig.clock, endedAt));
    rig.clock.t = skipAt; // time moves on, a pending wake-up stays pending
    QVERIFY(rig.drill.runs.skipWait());
    QCOMPARE(endedAt, std::vector<int64_t>({skipAt}));
    QCOMPARE(rig.drill.paused(), paused);
    if (dueAfter < 0) {
        QVERIFY(!rig.clock.deadline);
        if (ms > 0) {
            // Lifted at once, the pause lets the next wait count its own time from the skip.
            rig.drill.setPaused(false);
            QCOMPARE(endedAt.size(), std::size_t(1));
            QCOMPARE(rig.clock.deadline, std::optional<int64_t>(skipAt + ms));
            rig.drill.setPaused(true);
        }
        rig.clock.advance(60'000);
        QCOMPARE(endedAt.size(), std::size_t(1)); // held
        QVERIFY(rig.drill.runs.skipWait());
        QCOMPARE(endedAt, std::vector<int64_t>({skipAt, skipAt + 60'000}));
        QVERIFY(rig.drill.paused());
    } else {
        QCOMPARE(rig.clock.deadline, std::optional<int64_t>(dueAfter));
        rig.clock.advance(dueAfter - skipAt);
        QCOMPARE(endedAt, std::vector<int64_t>({skipAt, dueAfter}));
    }
    QVERIFY(rig.drill.runs.skipWait()); // the last wait
    QVERIFY(rig.drill.runs.idle());
    QVERIFY(!rig.clock.deadline);
    QVERIFY(!rig.drill.runs.skipWait()); // nothing left to end
}

void TestDelay::longChainOfInstantWaitsKeepsStackFlat()
{
    // Each finished child hands back to the run stack's loop, not to a nested call: a chain this
    // long would overflow the stack otherwise, above all in unoptimised and sanitised builds.
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitChain(200'000, ended));
    rig.clock.runUntilIdle();
    QCOMPARE(ended, 200'000);
    QVERIFY(rig.drill.runs.idle());
}

void TestDelay::destroyingRunCancelsWait()
{
    Rig rig;
    int ended = 0;
    rig.drill.runs.push(waitOnce(1000, ended));
    rig.drill.runs.clear();
    QVERIFY(!rig.clock.deadline.has_value());
    rig.clock.advance(5000);
    QCOMPARE(ended, 0);
}

QTEST_APPLESS_MAIN(TestDelay)
#include "tst_delay.moc"
