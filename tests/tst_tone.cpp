// The cue's tone: its length, pitch and loudness, and edges that rise and fall without a click.
#include "sound/tone.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int peakOf(const std::vector<int16_t> &s, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

} // namespace

class TestTone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lengthAndPitch_data();
    void lengthAndPitch();
    void peakIsTheShapes();
    void edgesAreSoft_data();
    void edgesAreSoft();
    void noLengthNoSamples();
};

void TestTone::lengthAndPitch_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("samples");
    QTest::newRow("the cue: 880 Hz, 80 ms at 48 kHz") << 48000 << 880.0 << 80.0 << 3840;
    QTest::newRow("44.1 kHz") << 44100 << 880.0 << 80.0 << 3528;
    QTest::newRow("a lower, longer tone") << 48000 << 440.0 << 200.0 << 9600;
}

void TestTone::lengthAndPitch()
{
    QFETCH(int, rate);
    QFETCH(double, hz);
    QFETCH(double, ms);
    QFETCH(int, samples);
    const std::vector<int16_t> tone = cueTone(ToneShape{.rate = rate, .hz = hz, .ms = ms});
    QCOMPARE(int(tone.size()), samples);

    // The pitch from the rising zero crossings, counted over the whole tone.
    std::vector<std::size_t> ups;
    for (std::size_t i = 1; i < tone.size(); ++i) {
        if (tone[i - 1] < 0 && tone[i] >= 0)
            ups.push_back(i);
    }
    QVERIFY(ups.size() >= 2);
    const double measured = double(ups.size() - 1) * rate / double(ups.back() - ups.front());
    QVERIFY2(std::abs(measured - hz) < hz * 0.005, qPrintable(QString::number(measured)));
}

void TestTone::peakIsTheShapes()
{
    const ToneShape shape;
    const std::vector<int16_t> tone = cueTone(shape);
    const double full = shape.peak * 32767;
    const int peak = peakOf(tone, 0, tone.size());
    QVERIFY2(peak <= std::lround(full) && peak >= full * 0.99, qPrintable(QString::number(peak)));
    // Moderate: loud enough to hear, well clear of full scale.
    QVERIFY(peak > 32767 / 5 && peak < 32767 / 2);
}

void TestTone::edgesAreSoft_data()
{
    QTest::addColumn<double>("edgeMs");
    QTest::newRow("the cue's edges") << ToneShape{}.edgeMs;
    QTest::newRow("longer edges") << 20.0;
}

void TestTone::edgesAreSoft()
{
    QFETCH(double, edgeMs);
    const ToneShape shape{.edgeMs = edgeMs};
    const std::vector<int16_t> tone = cueTone(shape);
    const double full = shape.peak * 32767;
    const auto edge = std::size_t(std::lround(edgeMs * shape.rate / 1000));
    const std::size_t n = tone.size();

    // Both ends start from silence: no step to click on.
    QVERIFY(std::abs(int(tone.front())) <= 1);
    QVERIFY(std::abs(int(tone.back())) <= full * 0.01);
    // A raised cosine: the loudness of each tenth of an edge follows 0.5 (1 - cos), as it rises
    // and, mirrored, as it falls; a linear ramp or a hard edge lies outside these bounds.
    for (std::size_t part = 0; part < 10; ++part) {
        const std::size_t from = edge * part / 10, to = edge * (part + 1) / 10;
        const double low = 0.5 * (1 - std::cos(M_PI * double(from) / double(edge)));
        const double high = 0.5 * (1 - std::cos(M_PI * double(to) / double(edge)));
        const int rise = peakOf(tone, from, to);
        const int fall = peakOf(tone, n - to, n - from);
        const QByteArray where = "tenth " + QByteArray::number(part) + ": rise " +
                                 QByteArray::number(rise) + ", fall " + QByteArray::number(fall);
        // A tenth of the cue's edge is shorter than a period of the sine, so its loudest sample
        // may fall short of the envelope's start; it never passes its end.
        QVERIFY2(rise <= high * full + 1 && fall <= high * full + 1, where.constData());
        QVERIFY2(rise >= low * full * 0.5 && fall >= low * full * 0.5, where.constData());
    }
    // Between the edges the tone holds its peak.
    QVERIFY(peakOf(tone, edge, edge + std::size_t(shape.rate / 440)) >= full * 0.99);
    QVERIFY(peakOf(tone, n - edge - std::size_t(shape.rate / 440), n - edge) >= full * 0.99);
}

void TestTone::noLengthNoSamples()
{
    QVERIFY(cueTone(ToneShape{.ms = 0}).empty());
    QVERIFY(cueTone(ToneShape{.rate = 0}).empty());
    // Edges longer than the tone meet in its middle, from silence to the peak and back.
    const std::vector<int16_t> tone = cueTone(ToneShape{.ms = 10, .edgeMs = 30});
    QCOMPARE(tone.size(), std::size_t(480));
    QVERIFY(std::abs(int(tone.front())) <= 1);
    QVERIFY(peakOf(tone, 0, 48) < peakOf(tone, 200, 280));
}

QTEST_GUILESS_MAIN(TestTone)
#include "tst_tone.moc"
