// The cue player without a sound server: every cue still sounds, through the fallback.
#include "sound/cueplayer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestCuePlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void environmentIsPreparedOnce();
    void withoutServerCuesGoToTheFallback();
    void cueAskedForWhileConnectingIsNotLost();
};

void TestCuePlayer::initTestCase()
{
    // No server there; naming one also keeps the client library from starting its own.
    qputenv("PULSE_SERVER", "unix:/nonexistent/luminado-test/native");
}

// The stream's properties go before the user's own once, however many players are made, and a
// user without a cookie has the library read one where nothing can be made.
void TestCuePlayer::environmentIsPreparedOnce()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("PULSE_COOKIE");
    qputenv("PULSE_PROP", "media.name=lesson");
    CuePlayer::prepareEnvironment();
    {
        const CuePlayer first([] {});
        const CuePlayer second([] {});
    }
    CuePlayer::prepareEnvironment();
    QCOMPARE(qgetenv("PULSE_PROP"), "application.id=luminado media.role=event media.name=lesson");
    QCOMPARE(qgetenv("PULSE_COOKIE"), "/dev/zero");
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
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
