// The mix of overlapping cues over one stretch of the stream: the sum of the samples of every cue
// that sounds there, wherever it starts, held within int16, and silence where none sounds.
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
    // Where each cue's first sample falls, counted from the stretch's first.
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("mixed");

    const QList<int> tone{100, -200, 300, -400, 500, -600, 700, -800};
    QTest::newRow("none: silence") << tone << QList<int>{} << 4 << QList<int>{0, 0, 0, 0};
    QTest::newRow("one cue from its start")
        << tone << QList<int>{0} << 4 << QList<int>{100, -200, 300, -400};
    QTest::newRow("one cue further in")
        << tone << QList<int>{-3} << 4 << QList<int>{-400, 500, -600, 700};
    QTest::newRow("one cue starting within: silence before it")
        << tone << QList<int>{2} << 4 << QList<int>{0, 0, 100, -200};
    QTest::newRow("one cue starting after the stretch")
        << tone << QList<int>{4} << 4 << QList<int>{0, 0, 0, 0};
    QTest::newRow("one cue over before the stretch")
        << tone << QList<int>{-8} << 4 << QList<int>{0, 0, 0, 0};
    QTest::newRow("two overlapping")
        << tone << QList<int>{-2, 0} << 4 << QList<int>{400, -600, 800, -1000};
    QTest::newRow("a cue ending within: silence after it")
        << tone << QList<int>{-6} << 4 << QList<int>{700, -800, 0, 0};
    QTest::newRow("a cue ending exactly at the stretch's end")
        << tone << QList<int>{-4} << 4 << QList<int>{500, -600, 700, -800};
    QTest::newRow("one ending under one going on")
        << tone << QList<int>{0, -5} << 4 << QList<int>{-500, 500, -500, -400};
    QTest::newRow("one ending as the next begins")
        << tone << QList<int>{-6, 2} << 4 << QList<int>{700, -800, 100, -200};

    const QList<int> loud{30000, -30000, 20000, -20000};
    QTest::newRow("clipping at the top of int16")
        << loud << QList<int>{0, 0} << 1 << QList<int>{32767};
    QTest::newRow("clipping at the bottom of int16")
        << loud << QList<int>{-1, -1} << 1 << QList<int>{-32768};
    QTest::newRow("four voices at both ends at once")
        << QList<int>{32767, -32768, 32767, -32768} << QList<int>{0, 0, 0, 0} << 2
        << QList<int>{32767, -32768};
    QTest::newRow("one past the top is held, the bottom itself kept")
        << QList<int>{16384, -16384} << QList<int>{0, 0} << 2 << QList<int>{32767, -32768};
}

void TestCueMix::mix()
{
    QFETCH(QList<int>, tone);
    QFETCH(QList<int>, starts);
    QFETCH(int, frames);
    QFETCH(QList<int>, mixed);

    const std::vector<int16_t> samples(tone.begin(), tone.end());
    const std::vector<std::ptrdiff_t> at(starts.begin(), starts.end());
    // Filled with a value no row expects, so that every sample must be written.
    std::vector<int16_t> out(std::size_t(frames), int16_t(12345));
    mixCues(samples, at, out);

    QCOMPARE(QList<int>(out.begin(), out.end()), mixed);
}

QTEST_APPLESS_MAIN(TestCueMix)
#include "tst_cuemix.moc"
