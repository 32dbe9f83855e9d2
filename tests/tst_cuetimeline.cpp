// Where each cue goes in the stream: on a quiet stream at its end, however late; joining a
// sounding cue a little ahead of what is heard, mixed with what is left of it; cues taken up
// together at their own spacing, or as one sound when asked for at once.
#include "sound/cuetimeline.h"

#include <QList>
#include <QTest>

#include <chrono>
#include <vector>

class TestCueTimeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void place_data();
    void place();
};

namespace {

// At 1000 frames a second a frame is a millisecond.
constexpr int Rate = 1000;
const QList<int> Tone{1, 2, 3, 4, 5, 6, 7, 8};

QList<int> repeated(int value, int count)
{
    return QList<int>(count, value);
}

} // namespace

void TestCueTimeline::place_data()
{
    // One step per write: the cues taken up then, asked for at the given milliseconds, and the
    // millisecond at which they are written; then where the write goes and what it holds.
    QTest::addColumn<QList<int>>("tone");
    QTest::addColumn<QList<QList<int>>>("asked");
    QTest::addColumn<QList<int>>("now");
    QTest::addColumn<QList<int>>("at");
    QTest::addColumn<QList<QList<int>>>("samples");

    QTest::newRow("a cue on a quiet stream, at its end")
        << Tone << QList<QList<int>>{{100}} << QList<int>{100} << QList<int>{0}
        << QList<QList<int>>{Tone};
    QTest::newRow("one taken up late, whole at the end")
        << Tone << QList<QList<int>>{{100}} << QList<int>{150} << QList<int>{0}
        << QList<QList<int>>{Tone};
    QTest::newRow("the next after the first has sounded, at the end again")
        << Tone << QList<QList<int>>{{100}, {200}} << QList<int>{100, 200} << QList<int>{0, 8}
        << QList<QList<int>>{Tone, Tone};
    QTest::newRow("one asked while another sounds joins it ahead of what is heard")
        << Tone << QList<QList<int>>{{100}, {103}} << QList<int>{100, 103} << QList<int>{0, 7}
        << QList<QList<int>>{Tone, {8 + 1, 2, 3, 4, 5, 6, 7, 8}};
    QTest::newRow("one asked as the other ends follows it")
        << Tone << QList<QList<int>>{{100}, {107}} << QList<int>{100, 107} << QList<int>{0, 8}
        << QList<QList<int>>{Tone, Tone};
    QTest::newRow("two asked at once are one sound")
        << Tone << QList<QList<int>>{{100, 102}} << QList<int>{102} << QList<int>{0}
        << QList<QList<int>>{Tone};
    QTest::newRow("taken up late together, each at its own spacing")
        << Tone << QList<QList<int>>{{100, 110}} << QList<int>{120} << QList<int>{0}
        << QList<QList<int>>{Tone + QList<int>{0, 0} + Tone};
    // Five starting 4 ms apart under a tone of 20: the first is dropped.
    QTest::newRow("a fifth at once drops the oldest")
        << repeated(1, 20) << QList<QList<int>>{{100, 104, 108, 112, 116}} << QList<int>{116}
        << QList<int>{0}
        << QList<QList<int>>{repeated(0, 4) + repeated(1, 4) + repeated(2, 4) + repeated(3, 4) +
                             repeated(4, 8) + repeated(3, 4) + repeated(2, 4) + repeated(1, 4)};
}

void TestCueTimeline::place()
{
    QFETCH(QList<int>, tone);
    QFETCH(QList<QList<int>>, asked);
    QFETCH(QList<int>, now);
    QFETCH(QList<int>, at);
    QFETCH(QList<QList<int>>, samples);

    using Clock = CueTimeline::Clock;
    const auto ms = [](int count) { return Clock::time_point(std::chrono::milliseconds(count)); };
    CueTimeline line(std::vector<int16_t>(tone.begin(), tone.end()), Rate);
    for (qsizetype step = 0; step < asked.size(); ++step) {
        std::vector<Clock::time_point> times;
        for (const int t : asked[step])
            times.push_back(ms(t));
        const CueTimeline::Write write = line.place(times, ms(now[step]));
        QCOMPARE(write.at, at[step]);
        QCOMPARE(QList<int>(write.samples.begin(), write.samples.end()), samples[step]);
    }
}

QTEST_APPLESS_MAIN(TestCueTimeline)
#include "tst_cuetimeline.moc"
