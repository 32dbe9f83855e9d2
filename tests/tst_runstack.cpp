// The run stack when a run is pushed from inside another: which run goes on, which wait sets the
// clock, and which run is taken off when one finishes.
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A rig that logs what the runs do and what the stack reports.
struct StackRig : Rig {
    QStringList log;
    QList<bool> busy;
    QList<std::size_t> below; // the runs left below each run as it ended
    StackRig()
    {
        drill.runs.setBusyChanged([this](bool b) { busy << b; });
        drill.runs.setRunEnded([this](std::size_t n) { below << n; });
    }
    // The runs go, and report it, before the lists they write to.
    ~StackRig() { drill.runs.clear(); }
};

Task noted(QStringList &log, QString name, int32_t ms)
{
    log << name + u" starts"_s;
    co_await Delay(ms);
    log << name + u" ends"_s;
}

// Pushes another run and finishes before that one has started.
Task pushThenEnd(StackRig &rig, int32_t innerMs)
{
    rig.log << u"outer starts"_s;
    rig.drill.runs.push(noted(rig.log, u"inner"_s, innerMs));
    rig.log << u"outer ends"_s;
    co_return;
}

// Waits 1000 ms; pushes another run just before, unless the rig pushes it as the wait begins.
Task pushThenWait(StackRig &rig, bool pushHere)
{
    rig.log << u"outer starts"_s;
    if (pushHere)
        rig.drill.runs.push(noted(rig.log, u"inner"_s, 300));
    co_await Delay(1000);
    rig.log << u"outer ends"_s;
}

// Two waits of 300 ms, each noted as it ends.
Task twoSteps(QStringList &log, QString name)
{
    log << name + u" starts"_s;
    co_await Delay(300);
    log << name + u" steps"_s;
    co_await Delay(300);
    log << name + u" ends"_s;
}

} // namespace

class TestRunStack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pushFromFinishingRun_data();
    void pushFromFinishingRun();
    void pushBeforeWaiting_data();
    void pushBeforeWaiting();
    void skipEndsOnlyTheTopWait_data();
    void skipEndsOnlyTheTopWait();
    void skipFromInsideRunEndsNothing();
};

void TestRunStack::pushFromFinishingRun_data()
{
    QTest::addColumn<int>("innerMs");
    QTest::newRow("the pushed run waits") << 500;
    QTest::newRow("the pushed run's wait is 0") << 0;
}

// The run that finishes is the one taken off, though it no longer lies on top.
void TestRunStack::pushFromFinishingRun()
{
    QFETCH(int, innerMs);
    StackRig rig;
    rig.drill.runs.push(pushThenEnd(rig, innerMs));
    QCOMPARE(rig.log, QStringList({u"outer starts"_s, u"outer ends"_s, u"inner starts"_s}));
    QCOMPARE(rig.drill.runs.depth(), std::size_t(1));
    QCOMPARE(rig.below, QList<std::size_t>({0}));
    QCOMPARE(rig.clock.deadline, std::optional<int64_t>(innerMs));
    rig.clock.advance(innerMs);
    QCOMPARE(rig.log.last(), u"inner ends"_s);
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.below, QList<std::size_t>({0, 0}));
    QCOMPARE(rig.busy, QList<bool>({true, false}));
    QVERIFY(!rig.clock.deadline);
}

void TestRunStack::pushBeforeWaiting_data()
{
    QTest::addColumn<bool>("pushHere");
    QTest::newRow("pushed by the run") << true;
    QTest::newRow("pushed as its wait begins") << false;
}

// The pushed run lies on top and goes on at once; its wait, not the one below, sets the clock,
// and the wait below still counts from its own beginning.
void TestRunStack::pushBeforeWaiting()
{
    QFETCH(bool, pushHere);
    StackRig rig;
    bool pushed = false;
    rig.drill.runs.setWaitObserver(
        [&](int32_t ms) {
            if (!pushHere && ms == 1000 && !std::exchange(pushed, true))
                rig.drill.runs.push(noted(rig.log, u"inner"_s, 300));
        },
        nullptr);
    rig.drill.runs.push(pushThenWait(rig, pushHere));
    QCOMPARE(rig.log, QStringList({u"outer starts"_s, u"inner starts"_s}));
    QCOMPARE(rig.drill.runs.depth(), std::size_t(2));
    QCOMPARE(rig.clock.deadline, std::optional<int64_t>(300));
    rig.clock.advance(300);
    QCOMPARE(rig.log.last(), u"inner ends"_s);
    QCOMPARE(rig.below, QList<std::size_t>({1}));
    QCOMPARE(rig.clock.deadline, std::optional<int64_t>(1000));
    rig.clock.advance(699);
    QCOMPARE(rig.log.size(), 3);
    rig.clock.advance(1);
    QCOMPARE(rig.log.last(), u"outer ends"_s);
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.busy, QList<bool>({true, false}));
}

void TestRunStack::skipEndsOnlyTheTopWait_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
}

// A skip moves the top run on by one wait; as the top run ends on a skip, the run below goes on
// only once its own wait has run out and the drill is not paused.
void TestRunStack::skipEndsOnlyTheTopWait()
{
    QFETCH(bool, paused);
    StackRig rig;
    rig.drill.runs.push(noted(rig.log, u"outer"_s, 1000));
    rig.clock.advance(100);
    rig.drill.runs.push(twoSteps(rig.log, u"inner"_s));
    rig.drill.setPaused(paused);
    QVERIFY(rig.drill.runs.skipWait());
    QCOMPARE(rig.log, QStringList({u"outer starts"_s, u"inner starts"_s, u"inner steps"_s}));
    QVERIFY(rig.drill.runs.skipWait());
    QCOMPARE(rig.log.last(), u"inner ends"_s);
    QCOMPARE(rig.drill.runs.depth(), std::size_t(1));
    QCOMPARE(rig.below, QList<std::size_t>({1}));
    // The outer wait began at 0 and has 900 ms to go: the skips did not shorten it.
    rig.clock.advance(899);
    QCOMPARE(rig.log.last(), u"inner ends"_s);
    rig.clock.advance(1);
    if (paused) {
        QCOMPARE(rig.log.last(), u"inner ends"_s);
        QVERIFY(rig.drill.runs.skipWait());
    }
    QCOMPARE(rig.log.last(), u"outer ends"_s);
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(rig.drill.paused(), paused);
}

// From inside a run no wait stands: the observer of a beginning wait cannot end it.
void TestRunStack::skipFromInsideRunEndsNothing()
{
    StackRig rig;
    QList<bool> skipped;
    rig.drill.runs.setWaitObserver([&](int32_t) { skipped << rig.drill.runs.skipWait(); }, nullptr);
    QVERIFY(!rig.drill.runs.skipWait()); // idle
    rig.drill.runs.push(noted(rig.log, u"run"_s, 500));
    QCOMPARE(skipped, QList<bool>({false}));
    QCOMPARE(rig.log, QStringList({u"run starts"_s}));
    QCOMPARE(rig.clock.deadline, std::optional<int64_t>(500));
}

QTEST_APPLESS_MAIN(TestRunStack)
#include "tst_runstack.moc"
