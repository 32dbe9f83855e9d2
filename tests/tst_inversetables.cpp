// The inverse-proportion value tables: every cell's value and kind, and the rules that tie the
// two tables together.
#include "rig.h"
#include "tables/inversetables.h"

#include <QTest>

#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One row of a table as its cells are written: a whole number or a code n.d.
using Row = QList<QString>;

bool holdsCode(const Row &cells, qsizetype col)
{
    return cells[col].contains(u'.');
}

// A y cell split as the generators split it: the floor is the numerator, ten times the rest,
// computed in double and printed through WideText, the denominator.
struct Split {
    QString numerator;
    QString denominator;
};

Split split(const Number &cell)
{
    const double v = toDouble(cell);
    const double whole = std::floor(v);
    return {WideText(whole), WideText(10 * (v - whole))};
}

} // namespace

class TestInverseTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data();
    void cells();
    void yTimesXIsTheConstant();
    void codedCellsSplitIntoTheirDigits_data();
    void codedCellsSplitIntoTheirDigits();
    void denominatorIsNotExactlyWholeYetPrintsAsADigit();
};

void TestInverseTables::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Row>("x");
    QTest::addColumn<Row>("y");

    QTest::newRow("a = 2") << 0 << Row{u"2"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}
                           << Row{u"2"_s, u"2"_s, u"1"_s, u"2.3"_s, u"1.2"_s, u"2.5"_s, u"1.3"_s};
    QTest::newRow("a = 4") << 1 << Row{u"4"_s, u"1"_s, u"2"_s, u"4"_s, u"6"_s, u"8"_s, u"12"_s}
                           << Row{u"4"_s, u"4"_s, u"2"_s, u"1"_s, u"2.3"_s, u"1.2"_s, u"1.3"_s};
    QTest::newRow("a = 6") << 2 << Row{u"6"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s, u"12"_s}
                           << Row{u"6"_s, u"6"_s, u"3"_s, u"2"_s, u"3.2"_s, u"1"_s, u"1.2"_s};
    QTest::newRow("a = 8") << 3 << Row{u"8"_s, u"1"_s, u"2"_s, u"4"_s, u"8"_s, u"10"_s, u"16"_s}
                           << Row{u"8"_s, u"8"_s, u"4"_s, u"2"_s, u"1"_s, u"4.5"_s, u"1.2"_s};
    QTest::newRow("a = 9") << 4 << Row{u"9"_s, u"1"_s, u"3"_s, u"6"_s, u"9"_s, u"12"_s, u"18"_s}
                           << Row{u"9"_s, u"9"_s, u"3"_s, u"3.2"_s, u"1"_s, u"3.4"_s, u"1.2"_s};
    QTest::newRow("a = 10") << 5 << Row{u"10"_s, u"1"_s, u"2"_s, u"5"_s, u"10"_s, u"15"_s, u"20"_s}
                            << Row{u"10"_s, u"10"_s, u"5"_s, u"2"_s, u"1"_s, u"2.3"_s, u"1.2"_s};
    QTest::newRow("a = 12") << 6 << Row{u"12"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s, u"12"_s}
                            << Row{u"12"_s, u"12"_s, u"6"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s};
}

void TestInverseTables::cells()
{
    QFETCH(int, row);
    QFETCH(Row, x);
    QFETCH(Row, y);

    Rig rig;
    fillInverseTables(rig.drill);
    const auto &xs = rig.drill.InverseXTable[std::size_t(row)];
    const auto &ys = rig.drill.InverseYTable[std::size_t(row)];
    for (qsizetype col = 0; col < 7; ++col) {
        const Number &xCell = xs[std::size_t(col)];
        const Number &yCell = ys[std::size_t(col)];
        QVERIFY2(std::holds_alternative<int16_t>(xCell), qPrintable(u"x column %1"_s.arg(col)));
        QCOMPARE(std::get<int16_t>(xCell), int16_t(x[col].toInt()));
        if (holdsCode(y, col)) {
            // The double nearest to the code, not a value near it.
            QVERIFY2(std::holds_alternative<double>(yCell), qPrintable(y[col]));
            QCOMPARE(std::get<double>(yCell), y[col].toDouble());
        } else {
            QVERIFY2(std::holds_alternative<int16_t>(yCell), qPrintable(y[col]));
            QCOMPARE(std::get<int16_t>(yCell), int16_t(y[col].toInt()));
        }
    }

    // Column 0 is the constant in both tables, column 1 is x = 1 with y = a, x rises.
    QCOMPARE(ys[0], xs[0]);
    QCOMPARE(std::get<int16_t>(xs[1]), int16_t(1));
    QCOMPARE(ys[1], xs[0]);
    for (std::size_t col = 2; col < 7; ++col)
        QVERIFY(std::get<int16_t>(xs[col]) > std::get<int16_t>(xs[col - 1]));
    // a over the largest x of the row is 1/2, 1/3 or 1.
    QVERIFY(ys[6] == Number(1.2) || ys[6] == Number(1.3) || ys[6] == Number(int16_t(1)));
}

void TestInverseTables::yTimesXIsTheConstant()
{
    Rig rig;
    fillInverseTables(rig.drill);
    for (std::size_t row = 0; row < 7; ++row) {
        const int a = std::get<int16_t>(rig.drill.InverseXTable[row][0]);
        for (std::size_t col = 1; col < 7; ++col) {
            const QString where = u"row %1, column %2"_s.arg(row).arg(col);
            const int x = std::get<int16_t>(rig.drill.InverseXTable[row][col]);
            const Number &y = rig.drill.InverseYTable[row][col];
            int numerator = 0;
            int denominator = 1;
            if (const auto *whole = std::get_if<int16_t>(&y)) {
                numerator = *whole;
            } else {
                // Read back from what the board would show, so that the printing is checked too.
                const Split parts = split(y);
                QCOMPARE(parts.numerator.size(), 1);
                QCOMPARE(parts.denominator.size(), 1);
                numerator = int(TextValue(parts.numerator));
                denominator = int(TextValue(parts.denominator));
                QVERIFY2(denominator > 1, qPrintable(where));
                QVERIFY2(std::gcd(numerator, denominator) == 1, qPrintable(where));
            }
            QVERIFY2(numerator * x == a * denominator, qPrintable(where));
        }
    }
}

void TestInverseTables::codedCellsSplitIntoTheirDigits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");

    QTest::newRow("2.3 is 2/3") << 0 << 3 << u"２"_s << u"３"_s;
    QTest::newRow("1.2 is 1/2") << 0 << 4 << u"１"_s << u"２"_s;
    QTest::newRow("2.5 is 2/5") << 0 << 5 << u"２"_s << u"５"_s;
    QTest::newRow("1.3 is 1/3") << 0 << 6 << u"１"_s << u"３"_s;
    QTest::newRow("3.2 is 3/2 (6 / 4)") << 2 << 4 << u"３"_s << u"２"_s;
    QTest::newRow("3.2 is 3/2 (9 / 6)") << 4 << 3 << u"３"_s << u"２"_s;
    QTest::newRow("4.5 is 4/5") << 3 << 5 << u"４"_s << u"５"_s;
    QTest::newRow("3.4 is 3/4") << 4 << 5 << u"３"_s << u"４"_s;
    QTest::newRow("2.3 is 2/3 (10 / 15)") << 5 << 5 << u"２"_s << u"３"_s;
}

void TestInverseTables::codedCellsSplitIntoTheirDigits()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);

    Rig rig;
    fillInverseTables(rig.drill);
    const Number &cell = rig.drill.InverseYTable[std::size_t(row)][std::size_t(col)];
    QVERIFY(std::holds_alternative<double>(cell));
    const Split parts = split(cell);
    QCOMPARE(parts.numerator, numerator);
    QCOMPARE(parts.denominator, denominator);
}

void TestInverseTables::denominatorIsNotExactlyWholeYetPrintsAsADigit()
{
    Rig rig;
    fillInverseTables(rig.drill);
    // 6 / 6 is the whole number 1, kept as an integer so that it shows without a fraction.
    QCOMPARE(rig.drill.InverseYTable[2][5], Number(int16_t(1)));

    const double code = std::get<double>(rig.drill.InverseYTable[0][3]);
    const double denominator = 10 * (code - std::floor(code));
    QCOMPARE_NE(denominator, 3.0);
    QCOMPARE(denominator, 2.9999999999999982); // QCOMPARE of doubles is fuzzy; the next is not
    QVERIFY(denominator < 3.0);
    QCOMPARE(WideText(denominator), u"３"_s);
}

QTEST_APPLESS_MAIN(TestInverseTables)
#include "tst_inversetables.moc"
