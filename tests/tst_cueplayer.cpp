// The cue player without a sound server: every cue still sounds, through the fallback, and
// every cue asked for is in the request log.
#include "sound/cueplayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

int64_t nowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

} // namespace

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
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("cues.log"));
    qputenv("LUMINADO_CUE_LOG", QFile::encodeName(logPath));

    int fallbacks = 0;
    std::vector<int64_t> asked;
    {
        CuePlayer player([&fallbacks] { ++fallbacks; });
        QTRY_COMPARE(player.state(), CuePlayer::State::Silent);
        QTest::qWait(10); // anything the worker posted while connecting has arrived
        const int before = fallbacks;
        for (int i = 0; i < 3; ++i) {
            asked.push_back(nowMicroseconds());
            player.play();
            // Sounded on the spot, on this thread.
            QCOMPARE(fallbacks, before + i + 1);
        }
        asked.push_back(nowMicroseconds());
    }
    qunsetenv("LUMINADO_CUE_LOG");

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int64_t at = lines[i].toLongLong(&ok);
        QVERIFY(ok);
        // Each line is the time of its own request, on the clock the test reads.
        QVERIFY2(at >= asked[std::size_t(i)] && at <= asked[std::size_t(i) + 1], lines[i]);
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
