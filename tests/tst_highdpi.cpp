// The window on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2): the same layout, drawn
// at twice the pixels rather than a 1x picture blown up.
#include "window/form1.h"
#include "windowtest.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize Logical(1108, 598);

// The board's prompt 比例定数は at 80 px and the blue 第１０問, in window pixels.
constexpr QRect PromptText(48, 328, 400, 80);
constexpr QRect NumberText(24, 88, 160, 56);

int grey(QRgb c)
{
    return (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
}

// The 2x picture averaged down over each 2 x 2 block: what it shows at 1x.
QImage halved(const QImage &hi)
{
    QImage out(hi.size() / 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb c = hi.pixel(2 * x + d.x(), 2 * y + d.y());
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            out.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    }
    return out;
}

// Mean squared step between neighbouring pixels along rows: high for crisp edges, low for
// soft ones, whatever the text.
double edgeEnergy(const QImage &image, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            const int step = grey(image.pixel(x + 1, y)) - grey(image.pixel(x, y));
            sum += step * step;
        }
    }
    return sum / double(area.width() * area.height());
}

// The 2 x 2 blocks of device pixels (one window pixel each) that are not of one colour: none in
// a 1x picture doubled pixel by pixel.
int splitBlocks(const QImage &image, QRect logical)
{
    int count = 0;
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            int lo = 255, hi = 0;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const int v = grey(image.pixel(2 * x + d.x(), 2 * y + d.y()));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            count += hi - lo > 48;
        }
    }
    return count;
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void drawnAtTwiceThePixels();
    void flatColoursAtScaledPlaces_data();
    void flatColoursAtScaledPlaces();
    void layoutMatchesOneX();
    void textEdgesAreSharp();

private:
    std::unique_ptr<Form1> m_form;
    QImage m_hi; // as the screen shows it, 2 device pixels to a window pixel
    QImage m_lo; // the same window drawn at 1x, for comparison
};

void TestHighDpi::initTestCase()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    m_form = ProgramWindow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QPixmap grabbed = m_form->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    m_hi = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    m_lo = QImage(Logical, QImage::Format_RGB32);
    m_lo.setDevicePixelRatio(1);
    m_form->render(&m_lo);
    // For a person to look at.
    QVERIFY(m_hi.save(u"highdpi.png"_s));
    QVERIFY(m_lo.save(u"highdpi-1x.png"_s));
}

void TestHighDpi::drawnAtTwiceThePixels()
{
    QCOMPARE(m_form->devicePixelRatio(), 2.0);
    QCOMPARE(m_form->size(), Logical);
    QCOMPARE(m_hi.size(), QSize(2216, 1196));
}

void TestHighDpi::flatColoursAtScaledPlaces_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("window") << QPoint(4, 4) << QColor(0, 128, 0);
    QTest::newRow("board") << QPoint(600, 400) << QColor(255, 255, 128);
    QTest::newRow("title label") << QPoint(20, 20) << QColor(0, 255, 0);
    QTest::newRow("direct panel") << QPoint(200, 580) << QColor(128, 255, 255);
    QTest::newRow("mixed panel") << QPoint(560, 500) << QColor(128, 255, 255);
    QTest::newRow("between panels") << QPoint(212, 540) << QColor(0, 128, 0);
}

void TestHighDpi::flatColoursAtScaledPlaces()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QCOMPARE(m_lo.pixelColor(at), colour);
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        QCOMPARE(m_hi.pixelColor(2 * at + d), colour);
}

void TestHighDpi::layoutMatchesOneX()
{
    // Averaged down, the 2x picture is the 1x one up to the anti-aliasing of edges; a control
    // moved by a pixel or a label sized otherwise would leave a band of wrong pixels.
    const QImage down = halved(m_hi);
    qint64 total = 0;
    int far = 0;
    for (int y = 0; y < Logical.height(); ++y) {
        for (int x = 0; x < Logical.width(); ++x) {
            const int d = std::abs(grey(down.pixel(x, y)) - grey(m_lo.pixel(x, y)));
            total += d;
            far += d > 96;
        }
    }
    const double mean = double(total) / (Logical.width() * Logical.height());
    qInfo("mean difference %.3f, %d pixels far apart", mean, far);
    QVERIFY2(mean < 1.0, qPrintable(QString::number(mean)));
    QVERIFY2(far < Logical.width() * Logical.height() / 400, qPrintable(QString::number(far)));
}

void TestHighDpi::textEdgesAreSharp()
{
    for (const QRect text : {PromptText, NumberText}) {
        const QRect device(text.topLeft() * 2, text.size() * 2);
        // Text blown up smoothly from 1x has soft edges; drawn at 2x its edges stay crisp.
        const QImage blownUp =
            m_lo.scaled(m_lo.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double sharp = edgeEnergy(m_hi, device);
        const double soft = edgeEnergy(blownUp, device);
        qInfo("edge energy at 2x %.1f, 1x blown up %.1f", sharp, soft);
        QVERIFY2(sharp > 1.5 * soft, qPrintable(u"%1 vs %2"_s.arg(sharp).arg(soft)));
        // Doubled pixel by pixel, every window pixel would be one flat block of four.
        const int split = splitBlocks(m_hi, text);
        qInfo("%d split blocks", split);
        QVERIFY2(split > text.width() * text.height() / 50, qPrintable(QString::number(split)));
    }
}

LUMINADO_WINDOW_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
