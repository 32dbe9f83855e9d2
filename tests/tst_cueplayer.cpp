// The cue player without a sound server: every cue still sounds, through the fallback.
#include "sound/cueplayer.h"

#include <QTest>

class TestCuePlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void withoutServerCuesGoToTheFallback();
    void cueAskedForWhileConnectingIsNotLost();
};

void TestCuePlayer::initTestCase()
{
    // No server there; naming one also keeps the client library from starting its own.
    qputenv("PULSE_SERVER", "unix:/nonexistent/luminado-test/native");
}

void TestCuePlayer::withoutServerCuesGoToTheFallback()
{
    int fallbacks = 0;
    CuePlayer player([&fallbacks] { ++fallbacks; });
    QTRY_COMPARE(player.state(), CuePlayer::State::Silent);
    QTest::qWait(10); // anything the worker posted while connecting has arrived
    const int before = fallbacks;
    for (int i = 0; i < 3; ++i) {
        player.play();
        // Sounded on the spot, on this thread.
        QCOMPARE(fallbacks, before + i + 1);
    }
}

void TestCuePlayer::cueAskedForWhileConnectingIsNotLost()
{
    int fallbacks = 0;
    CuePlayer player([&fallbacks] { ++fallbacks; });
    // Either the worker is still connecting and keeps it, or it has failed already.
    player.play();
    QTRY_COMPARE(player.state(), CuePlayer::State::Silent);
    QTRY_COMPARE(fallbacks, 1);
    QTest::qWait(20);
    QCOMPARE(fallbacks, 1);
}

QTEST_GUILESS_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"
