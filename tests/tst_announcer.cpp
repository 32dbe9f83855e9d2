// What the announcer hands a screen reader as a drill runs: each step's news once, as a shown
// notification; nothing at all without an assistive technology; the latest board at a fast pace.
// (Qt delivers the accessibility event itself only where a platform bridge is on: the real
// screen reader's test, tests/speech, hears it.)
#include "rig.h"
#include "run/drillrun.h"
#include "window/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An announcer of a session on a window, with the readings it hands over; the screen reader comes
// after it.
struct Heard {
    QWidget window;
    Announcer announcer;
    QStringList said;
    Heard(DrillSession &session, int gapMs) : announcer(session, &window)
    {
        announcer.setGapMs(gapMs);
        QObject::connect(&announcer, &Announcer::announced,
                         [this](const QString &reading) { said << reading; });
    }
};

} // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void eachStepIsHeardOnce_data();
    void eachStepIsHeardOnce();
    void pauseAndResumptionAreHeard();
    void fastPaceHearsTheLatestBoard();
    void quietWithoutAssistiveTechnology();
};

void TestAnnouncer::cleanup()
{
    QAccessible::setActive(false);
}

void TestAnnouncer::eachStepIsHeardOnce_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QStringList>("said");

    constexpr float L = LargestDraw;
    // Two questions each: the reveal dots say nothing, the answer is heard as it shows, and the
    // second question is heard whole again.
    QTest::newRow("constant direct")
        << 0 << QList<float>{L, 0.0f, L, 0.0f, 0.99f, 0.3999999f}
        << QStringList{u"第１問 ワイ イコール マイナス９分の1 エックス について 比例定数は"_s,
                       u"マイナス９分の1"_s,
                       u"第２問 ワイ イコール マイナス９ エックス について 比例定数は"_s,
                       u"マイナス９"_s};
    QTest::newRow("formula inverse")
        << 4 << QList<float>{0.3f, 0.0f, 0.25f, 0.4f, 0.9f, 0.1f, 0.9f, 0.0f}
        << QStringList{
               u"第１問 エックス イコール マイナス２ のとき ワイ イコール ３ 反比例"_s,
               u"ワイ イコール マイナスエックス分の６"_s,
               u"第２問 エックス イコール マイナス５ のとき ワイ イコール マイナス８ 反比例"_s,
               u"ワイ イコール エックス分の４０"_s};
    // The formula of the run stays on the board, and is heard again with each question.
    QTest::newRow("y value f inverse")
        << 10 << QList<float>{0.6f, 0.4f, 0.4f, 0.0f, 0.0f, 0.5f}
        << QStringList{
               u"第１問 ワイ イコール エックス分の９ について エックス イコール マイナス６ のとき"_s,
               u"ワイ イコール マイナス２分の３"_s,
               u"第２問 ワイ イコール エックス分の９ について エックス イコール １ のとき"_s,
               u"ワイ イコール ９"_s};
}

void TestAnnouncer::eachStepIsHeardOnce()
{
    QFETCH(int, option);
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, said);

    SessionRig rig;
    Heard heard(rig.session, 0);
    QAccessible::setActive(true);
    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.option = option;
    rig.controls.combo2 = u"2"_s;
    rig.controls.check1 = 1;
    rig.drill.runs.push(drillRun(rig.drill));
    // Each step is read as the drill waits after it, on the event loop's next turn.
    while (!rig.drill.runs.idle()) {
        QTest::qWait(1);
        rig.clock.advance(1000);
    }
    QTest::qWait(1);
    QVERIFY(rig.draws.empty());
    QVERIFY(!rig.drewTooOften);
    QCOMPARE(heard.said, said);
    // What the screen reader is shown: a notification named with the latest reading.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&heard.announcer);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Notification);
    QCOMPARE(face->text(QAccessible::Name), said.last());
}

void TestAnnouncer::pauseAndResumptionAreHeard()
{
    SessionRig rig;
    Heard heard(rig.session, 0);
    QAccessible::setActive(true);
    rig.session.setPaused(true);
    QTRY_COMPARE(heard.said, QStringList{u"停止中"_s});
    rig.session.setPaused(false);
    QTRY_COMPARE(heard.said, (QStringList{u"停止中"_s, u"再開"_s}));
    // A pause and a resumption within one turn of the event loop change nothing heard.
    rig.session.setPaused(true);
    rig.session.setPaused(false);
    QTest::qWait(1);
    QCOMPARE(heard.said.size(), 2);
}

void TestAnnouncer::fastPaceHearsTheLatestBoard()
{
    // At pace 0 (here a pace of 1 ms, to be stepped one wait at a time) every wait still goes
    // back through the event loop: each step would be read, one behind the other, long after the
    // board has moved on. Only the first step and, once the gap has passed, the board as the drill
    // left it are heard.
    SessionRig rig;
    Heard heard(rig.session, Announcer::GapMs);
    QAccessible::setActive(true);
    rig.draws.assign({0.0f, 0.0f, 0.4f, 0.0f, 0.5f, 0.5f, 0.1f, 0.05f, 0.3f});
    rig.controls.combo1 = u"0.001"_s;
    rig.controls.combo2 = u"3"_s;
    rig.controls.check1 = 1;
    rig.drill.runs.push(drillRun(rig.drill));
    // The event loop turns between the steps, and would read each step before the next one
    // unless the announcer held it back.
    while (!rig.drill.runs.idle()) {
        QTest::qWait(1);
        rig.clock.advance(1);
    }
    QVERIFY(rig.draws.empty());
    QTRY_COMPARE_WITH_TIMEOUT(heard.said.size(), 2, 5 * Announcer::GapMs);
    QCOMPARE(heard.said.first(), u"第１問 ワイ イコール エックス について 比例定数は"_s);
    QCOMPARE(heard.said.last(),
             u"第３問 ワイ イコール マイナス エックス について 比例定数は マイナス１"_s);
}

void TestAnnouncer::quietWithoutAssistiveTechnology()
{
    SessionRig rig;
    Heard heard(rig.session, 0);
    rig.draws.assign({0.0f, 0.99f, 0.3999999f});
    rig.controls.combo2 = u"1"_s;
    rig.controls.check1 = 1;
    rig.drill.runs.push(drillRun(rig.drill));
    for (int step = 0; step < 2; ++step) {
        QTest::qWait(1);
        rig.clock.advance(1000);
    }
    // Nor a pause and a resumption.
    rig.session.setPaused(true);
    QTest::qWait(1);
    rig.session.setPaused(false);
    QTest::qWait(1);
    QVERIFY(heard.said.isEmpty());
    QVERIFY(heard.announcer.accessibleName().isEmpty());
    // A screen reader that comes in the middle of a question hears what changes from then on,
    // not the board as it stood.
    QAccessible::setActive(true);
    rig.clock.runUntilIdle();
    QTRY_COMPARE(heard.said, QStringList{u"マイナス９"_s});
}

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
