// The drill session as the window drives it: start, pause, step and quit on the fake clock, the
// pause reported once for each change, runs nested by a second start and all ended by quit.
#include "rig.h"
#include "tables/inversetables.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestDrillSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherActions_data();
    void teacherActions();
    void readyToRunAsMade();
};

void TestDrillSession::teacherActions_data()
{
    // What the teacher does, one word each: start (スタート), pause and resume, toggle (the
    // 一時停止 button), step (the presenter's key), quit (終了); wait lets the pace's 1 s pass,
    // long 100 s, end lets the drill run until nothing is due. Then what the session reported, the
    // waits the drill began, the runs on the stack and the pause.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<bool>>("pauses");
    QTest::addColumn<QList<bool>>("busy");
    QTest::addColumn<QList<bool>>("stepped");
    QTest::addColumn<int>("waits");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("paused");

    using B = QList<bool>;
    QTest::newRow("a pause set twice is reported once")
        << QStringList{u"pause"_s, u"pause"_s} << B{true} << B{} << B{} << 0 << 0 << true;
    QTest::newRow("lifting no pause reports nothing")
        << QStringList{u"start"_s, u"resume"_s} << B{} << B{true} << B{} << 1 << 1 << false;
    QTest::newRow("the button toggles, each change reported")
        << QStringList{u"toggle"_s, u"toggle"_s, u"toggle"_s} << B{true, false, true} << B{} << B{}
        << 0 << 0 << true;
    QTest::newRow("a run waits its pace") << QStringList{u"start"_s, u"wait"_s, u"wait"_s} << B{}
                                          << B{true} << B{} << 3 << 1 << false;
    QTest::newRow("the pause holds the wait however long")
        << QStringList{u"start"_s, u"pause"_s, u"long"_s} << B{true} << B{true} << B{} << 1 << 1
        << true;
    QTest::newRow("resuming ends an overdue wait at once")
        << QStringList{u"start"_s, u"pause"_s, u"long"_s, u"resume"_s} << B{true, false} << B{true}
        << B{} << 2 << 1 << false;
    QTest::newRow("a pause on an idle drill holds the first wait")
        << QStringList{u"pause"_s, u"start"_s, u"long"_s} << B{true} << B{true} << B{} << 1 << 1
        << true;
    QTest::newRow("a step ends one wait, even paused")
        << QStringList{u"start"_s, u"pause"_s, u"step"_s, u"step"_s, u"long"_s} << B{true}
        << B{true} << B{true, true} << 3 << 1 << true;
    QTest::newRow("a step on an idle drill ends nothing")
        << QStringList{u"step"_s} << B{} << B{} << B{false} << 0 << 0 << false;
    QTest::newRow("a second start nests a run on the first")
        << QStringList{u"start"_s, u"wait"_s, u"start"_s} << B{} << B{true} << B{} << 3 << 2
        << false;
    QTest::newRow("the nested run goes on, the one below holds")
        << QStringList{u"start"_s, u"start"_s, u"wait"_s, u"wait"_s} << B{} << B{true} << B{} << 4
        << 2 << false;
    QTest::newRow("quit ends every run, the suspended ones too")
        << QStringList{u"start"_s, u"start"_s, u"start"_s, u"quit"_s, u"long"_s} << B{}
        << B{true, false} << B{} << 3 << 0 << false;
    QTest::newRow("quit leaves the pause as it was")
        << QStringList{u"start"_s, u"pause"_s, u"quit"_s} << B{true} << B{true, false} << B{} << 1
        << 0 << true;
    QTest::newRow("a drill runs to its end")
        << QStringList{u"start"_s, u"end"_s} << B{} << B{true, false} << B{} << -1 << 0 << false;
}

void TestDrillSession::teacherActions()
{
    QFETCH(QStringList, actions);
    QFETCH(QList<bool>, pauses);
    QFETCH(QList<bool>, busy);
    QFETCH(QList<bool>, stepped);
    QFETCH(int, waits);
    QFETCH(int, depth);
    QFETCH(bool, paused);

    QList<bool> pausesSeen;
    QList<bool> busySeen;
    QList<bool> steppedSeen;
    int waitsSeen = 0;
    SessionRig rig;
    rig.controls.combo2 = u"2"_s;
    connect(&rig.session, &DrillSession::pausedChanged, [&](bool p) { pausesSeen << p; });
    connect(&rig.session, &DrillSession::busyChanged, [&](bool b) { busySeen << b; });
    rig.drill.runs.setWaitObserver([&](int32_t) { ++waitsSeen; }, nullptr);

    for (const QString &action : actions) {
        if (action == u"start")
            rig.session.start();
        else if (action == u"pause")
            rig.session.setPaused(true);
        else if (action == u"resume")
            rig.session.setPaused(false);
        else if (action == u"toggle")
            rig.session.togglePause();
        else if (action == u"step")
            steppedSeen << rig.session.step();
        else if (action == u"quit")
            rig.session.quit();
        else if (action == u"wait")
            rig.clock.advance(1000);
        else if (action == u"long")
            rig.clock.advance(100'000);
        else if (action == u"end")
            rig.clock.runUntilIdle();
        else
            QFAIL(qPrintable(u"no such action: "_s + action));
    }

    QCOMPARE(pausesSeen, pauses);
    QCOMPARE(busySeen, busy);
    QCOMPARE(steppedSeen, stepped);
    if (waits >= 0)
        QCOMPARE(waitsSeen, waits);
    QCOMPARE(int(rig.drill.runs.depth()), depth);
    QCOMPARE(rig.session.idle(), depth == 0);
    QCOMPARE(rig.session.paused(), paused);
    QCOMPARE(rig.drill.paused(), paused);
}

void TestDrillSession::readyToRunAsMade()
{
    // The inverse kinds read the value tables: a session has them filled as it is made, with
    // nothing more for the window or the sheet to do.
    SessionRig made;
    Rig filled;
    fillInverseTables(filled.drill);
    QVERIFY(made.drill.InverseXTable == filled.drill.InverseXTable);
    QVERIFY(made.drill.InverseYTable == filled.drill.InverseYTable);
    QVERIFY(made.drill.InverseXTable != Rig().drill.InverseXTable);
    // A run of an inverse kind, on the session's own draws, to its end.
    made.controls.option = 7;
    made.controls.combo2 = u"3"_s;
    made.session.start();
    made.clock.runUntilIdle();
    QVERIFY(made.session.idle());
    QCOMPARE(made.drill.board.caption(Slot::Label9), u"第３問"_s);
}

QTEST_MAIN(TestDrillSession)
#include "tst_drillsession.moc"
