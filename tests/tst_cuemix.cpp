// The mix of overlapping cues into one chunk: the sum of each voice's next samples, held within
// int16, silence after the last, and the voices moved on or dropped as their cues end.
#include "sound/cuemix.h"

#include <QList>
#include <QTest>

#include <vector>

class TestCueMix : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mix_data();
    void mix();
};

void TestCueMix::mix_data()
{
    QTest::addColumn<QList<int>>("tone");
    QTest::addColumn<QList<int>>("voices"); // how far into the tone each cue is, before the chunk
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("chunk");
    QTest::addColumn<QList<int>>("after"); // the voices after it

    const QList<int> tone{100, -200, 300, -400, 500, -600, 700, -800};
    QTest::newRow("none: silence")
        << tone << QList<int>{} << 4 << QList<int>{0, 0, 0, 0} << QList<int>{};
    QTest::newRow("one cue from its start")
        << tone << QList<int>{0} << 4 << QList<int>{100, -200, 300, -400} << QList<int>{4};
    QTest::newRow("one cue further in")
        << tone << QList<int>{3} << 4 << QList<int>{-400, 500, -600, 700} << QList<int>{7};
    QTest::newRow("two overlapping")
        << tone << QList<int>{2, 0} << 4 << QList<int>{400, -600, 800, -1000} << QList<int>{6, 4};
    QTest::newRow("a cue ending mid-chunk: silence after it, and it is dropped")
        << tone << QList<int>{6} << 4 << QList<int>{700, -800, 0, 0} << QList<int>{};
    QTest::newRow("a cue ending exactly at the chunk's end is dropped")
        << tone << QList<int>{4} << 4 << QList<int>{500, -600, 700, -800} << QList<int>{};
    QTest::newRow("one ending mid-chunk under one going on")
        << tone << QList<int>{0, 5} << 4 << QList<int>{-500, 500, -500, -400} << QList<int>{4};

    const QList<int> loud{30000, -30000, 20000, -20000};
    QTest::newRow("clipping at the top of int16")
        << loud << QList<int>{0, 0} << 1 << QList<int>{32767} << QList<int>{1, 1};
    QTest::newRow("clipping at the bottom of int16")
        << loud << QList<int>{1, 1} << 1 << QList<int>{-32768} << QList<int>{2, 2};
    QTest::newRow("four voices at both ends at once")
        << QList<int>{32767, -32768, 32767, -32768} << QList<int>{0, 0, 0, 0} << 2
        << QList<int>{32767, -32768} << QList<int>{2, 2, 2, 2};
    QTest::newRow("one past the top is held, the bottom itself kept")
        << QList<int>{16384, -16384} << QList<int>{0, 0} << 2 << QList<int>{32767, -32768}
        << QList<int>{};
}

void TestCueMix::mix()
{
    QFETCH(QList<int>, tone);
    QFETCH(QList<int>, voices);
    QFETCH(int, frames);
    QFETCH(QList<int>, chunk);
    QFETCH(QList<int>, after);

    const std::vector<int16_t> samples(tone.begin(), tone.end());
    std::vector<std::size_t> at(voices.begin(), voices.end());
    // Filled with a value no row expects, so that every sample must be written.
    std::vector<int16_t> mixed(std::size_t(frames), int16_t(12345));
    mixCues(samples, at, mixed);

    QCOMPARE(QList<int>(mixed.begin(), mixed.end()), chunk);
    QCOMPARE(QList<int>(at.begin(), at.end()), after);
}

QTEST_APPLESS_MAIN(TestCueMix)
#include "tst_cuemix.moc"
