// The texts of numbers: full-width printing by kind, reading what was typed, the pace.
#include "core/drill.h"
#include "core/number.h"
#include "core/seededrandom.h"

#include <QTest>

#include <clocale>
#include <limits>

using namespace Qt::StringLiterals;

// Checks the conversions between numbers and their Japanese display text in both directions, then
// the conversion of typed seconds to milliseconds and the random draws turned into whole numbers.
// Most checks are table-driven: a _data slot fills rows and the slot of the same name fetches and
// compares one row at a time. The checks lean on each other: the bare reading is tied to the
// optional one, and the extremes used for whole draws rely on the bound proved for the raw draws.
// Registering Number as a metatype lets it travel through a test column.
Q_DECLARE_METATYPE(Number)

class TestNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs each slot with its _data slot by name, so both must be renamed together; the
    // column names given there must likewise match the QFETCH names and types.
    void wideTextByKind_data();
    void wideTextByKind();
    void wideTextOfQuestionNumbers();
    void textValueReadsLeadingNumber_data();
    void textValueReadsLeadingNumber();
    void leadingNumberSaysWhetherThereIsOne_data();
    void leadingNumberSaysWhetherThereIsOne();
    void halfWidthNumber_data();
    void halfWidthNumber();
    void textValueIgnoresLocale();
    void paceMs_data();
    void paceMs();
    void drawsStayBelowOne();
    void wholeDrawsStayInRange();
};

void TestNumber::wideTextByKind_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("text");
    // The casts and literal suffixes in these rows matter: they choose the kind a Number holds,
    // and with it the number of digits printed.
    QTest::newRow("int16 10") << Number(int16_t(10)) << u"１０"_s;
    QTest::newRow("int16 -3 uses the full-width minus") << Number(int16_t(-3)) << u"－３"_s;
    QTest::newRow("int16 7 has no point") << Number(int16_t(7)) << u"７"_s;
    QTest::newRow("int16 0") << Number(int16_t(0)) << u"０"_s;
    QTest::newRow("int32 -2147483648")
        << Number(std::numeric_limits<int32_t>::min()) << u"－２１４７４８３６４８"_s;
    QTest::newRow("single 0.7") << Number(0.7f) << u"０．７"_s;
    // In single precision the product is about 2.0999999, which rounds to 2.100000 at 7 digits and
    // loses its trailing zeros.
    QTest::newRow("single 0.7 * 3 keeps 7 digits") << Number(0.7f * 3.0f) << u"２．１"_s;
    // Widening 0.7f first keeps its error, about 0.69999998808, so the product differs from 2.1
    // within the 15 digits shown.
    QTest::newRow("the same product in double keeps 15")
        << Number(double(0.7f) * 3.0) << u"２．０９９９９９９６４２３７２１"_s;
    QTest::newRow("double 1/3") << Number(1.0 / 3.0) << u"０．３３３３３３３３３３３３３３３"_s;
    // Subtracting 2.0 from 2.3 leaves a rounding error in the last places; at 15 significant
    // digits it rounds away and no point remains.
    QTest::newRow("double 2.9999999999999982 reads 3") << Number(10.0 * (2.3 - 2.0)) << u"３"_s;
    QTest::newRow("single 0.5") << Number(0.5f) << u"０．５"_s;
    QTest::newRow("double 0.25") << Number(0.25) << u"０．２５"_s;
    QTest::newRow("single 9 has no point") << Number(9.0f) << u"９"_s;
    // Negative zero compares equal to zero but carries a sign bit, so a printer that goes by the
    // bit would put a minus before the 0.
    QTest::newRow("single -0 has no sign") << Number(-0.0f) << u"０"_s;
    QTest::newRow("double -0 has no sign") << Number(-0.0) << u"０"_s;
    QTest::newRow("double -12.5") << Number(-12.5) << u"－１２．５"_s;
    QTest::newRow("single 40") << Number(40.0f) << u"４０"_s;
}

void TestNumber::wideTextByKind()
{
    QFETCH(Number, value);
    QFETCH(QString, text);
    QCOMPARE(WideText(value), text);
}

void TestNumber::wideTextOfQuestionNumbers()
{
    QCOMPARE(wideDigits(int64_t(1)), u"１"_s);
    QCOMPARE(wideDigits(int64_t(10)), u"１０"_s);
    // The largest value has 19 digits, more than a double can hold exactly, so a detour through
    // floating point would change the last ones.
    QCOMPARE(wideDigits(std::numeric_limits<int64_t>::max()),
             u"９２２３３７２０３６８５４７７５８０７"_s);
}

void TestNumber::textValueReadsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("10.") << u"10."_s << 10.0;
    QTest::newRow("1.0") << u"1.0"_s << 1.0;
    QTest::newRow("2.5 then letters") << u"2.5abc"_s << 2.5;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters only") << u"abc"_s << 0.0;
    QTest::newRow("leading blanks") << u"   3"_s << 3.0;
    QTest::newRow("blanks, minus, then junk") << u" -2.5abc"_s << -2.5;
    QTest::newRow("plus sign") << u"+4"_s << 4.0;
    QTest::newRow("second point ends it") << u"1.2.3"_s << 1.2;
    QTest::newRow("point first") << u".5"_s << 0.5;
    QTest::newRow("lone point") << u"."_s << 0.0;
    QTest::newRow("lone minus") << u"-"_s << 0.0;
    // Reading stops at the letter, where C's strtod would take the exponent and give 1000.
    QTest::newRow("no exponent") << u"1e3"_s << 1.0;
    QTest::newRow("blank inside ends it") << u"1 2"_s << 1.0;
    QTest::newRow("full-width digits") << u"１０"_s << 10.0;
    QTest::newRow("full-width point") << u"２．５"_s << 2.5;
    QTest::newRow("ideographic blank") << u"　7"_s << 7.0;
    // What a Japanese input method in its kana modes commits for ".5" and "1.5".
    QTest::newRow("ideographic full stop for the point") << u"。５"_s << 0.5;
    QTest::newRow("full-width digits about it") << u"１。５"_s << 1.5;
    QTest::newRow("half-width ideographic full stop") << u"1｡5"_s << 1.5;
    QTest::newRow("a second full stop ends it") << u"1。2。3"_s << 1.2;
    QTest::newRow("numerals in kanji are no number") << u"二十"_s << 0.0;
    QTest::newRow("a lone full stop") << u"。"_s << 0.0;
    // 400 nines exceed the largest double, about 1.8e308, and must read as infinity; the next
    // row's 1e-401 lies below the smallest one and must read as 0.
    QTest::newRow("huge") << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("tiny") << (u"0."_s + QString(400, u'0') + u"1"_s) << 0.0;
}

void TestNumber::textValueReadsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a relative difference of about 1e-12, but an expected 0 must be met
    // exactly, and infinity must be infinity.
    QCOMPARE(TextValue(text), value);
}

void TestNumber::leadingNumberSaysWhetherThereIsOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("0") << u"0"_s << true;
    QTest::newRow("full-width 0") << u"０"_s << true;
    QTest::newRow("a point before its digit") << u"。５"_s << true;
    QTest::newRow("2.5 then letters") << u"2.5abc"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u" 　"_s << false;
    QTest::newRow("letters") << u"abc"_s << false;
    QTest::newRow("kanji") << u"二十"_s << false;
    QTest::newRow("a sign alone") << u"－"_s << false;
    QTest::newRow("a point alone") << u"."_s << false;
}

// The same reading as TextValue, but a text without a number is told from one that reads 0.
void TestNumber::leadingNumberSaysWhetherThereIsOne()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    const std::optional<double> read = leadingNumber(text);
    QCOMPARE(read.has_value(), number);
    // Ties the two readers together: with no number the optional falls back to 0, which is what
    // TextValue gives for the same text.
    QCOMPARE(read.value_or(0.0), TextValue(text));
}

void TestNumber::halfWidthNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("half");
    QTest::newRow("full-width digits") << u"１２３４"_s << u"1234"_s;
    QTest::newRow("a sign and a point") << u"－２．５"_s << u"-2.5"_s;
    QTest::newRow("an ideographic full stop") << u"１。５"_s << u"1.5"_s;
    QTest::newRow("an ideographic blank") << u"　３０"_s << u" 30"_s;
    QTest::newRow("half-width as it was") << u"20"_s << u"20"_s;
    QTest::newRow("kanji as they were") << u"二十問"_s << u"二十問"_s;
    // Only the digit changes here, so a general width folding such as NFKC, which would also turn
    // the letter, does not fit.
    QTest::newRow("full-width letters as they were") << u"ａ１"_s << u"ａ1"_s;
}

void TestNumber::halfWidthNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, half);
    QCOMPARE(toHalfWidth(text), half);
}

void TestNumber::textValueIgnoresLocale()
{
    // QApplication would set the C library's locale from the environment like this.
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The fallback sets only the number format, which is the part that decides the decimal
    // separator.
    if (!set)
        set = std::setlocale(LC_NUMERIC, "de_DE");
    // Under a German locale a reader built on strtod would stop at the point and give 1, and
    // printf would write a comma in the text checked next.
    QCOMPARE(TextValue(u"1.5"_s), 1.5);
    QCOMPARE(WideText(Number(0.5f)), u"０．５"_s);
    // Restored before the skip below, because QSKIP returns from the function and later tests
    // share the process's locale.
    std::setlocale(LC_ALL, "C");
    if (!set)
        QSKIP("no German locale on this machine to prove it with");
}

void TestNumber::paceMs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    const QStringList list{u"0.2"_s, u"0.5"_s, u"0.7"_s, u"1.0"_s, u"1.5"_s,
                           u"2.0"_s, u"2.5"_s, u"5.0"_s, u"10."_s};
    // Matched to the list by position, so an entry added to one needs its partner in the other;
    // "10." has no digit after its point and still gives 10000.
    const int expected[] = {200, 500, 700, 1000, 1500, 2000, 2500, 5000, 10000};
    for (qsizetype i = 0; i < list.size(); ++i)
        QTest::addRow("list entry %s", qPrintable(list[i])) << list[i] << expected[i];
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("not a number") << u"速く"_s << 0;
    QTest::newRow("a point typed through a kana mode") << u"０。７"_s << 700;
    // 0.0025 s is 2.5 ms, halfway between 2 and 3, and goes to the even 2; 3.5 ms in the next row
    // goes to the even 4.
    QTest::newRow("half rounds to even, down") << u"0.0025"_s << 2;
    QTest::newRow("half rounds to even, up") << u"0.0035"_s << 4;
    QTest::newRow("negative") << u"-1"_s << -1000;
    // 2147484 s is 2147484000 ms, just past the int32 maximum of 2147483647, so the result must be
    // held at the limit instead of wrapping.
    QTest::newRow("clamped above") << u"2147484"_s << std::numeric_limits<int32_t>::max();
    QTest::newRow("clamped below") << u"-2147484"_s << std::numeric_limits<int32_t>::min();
    QTest::newRow("just fits") << u"2147483.647"_s << std::numeric_limits<int32_t>::max();
    QTest::newRow("infinite") << QString(400, u'9') << std::numeric_limits<int32_t>::max();
}

void TestNumber::paceMs()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(PaceMs(text), ms);
}

void TestNumber::drawsStayBelowOne()
{
    // A fixed seed, so that a failure can be repeated.
    SeededRandom random(1);
    float highest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const float v = random();
        QVERIFY(v >= 0.0f);
        highest = std::max(highest, v);
    }
    QVERIFY(highest <= SeededRandom::Largest);
    // Guards against a range that is too narrow: a million even draws should put about a thousand
    // above 0.999.
    QVERIFY(highest > 0.999f);
}

void TestNumber::wholeDrawsStayInRange()
{
    // Int(v * k + m) at both extremes of the draw, for far more k and m than the questions use;
    // the largest draw carries 1 - 2^-23 + 2 up to 3 in single precision without the guard.
    for (int k = 1; k <= 20; ++k) {
        for (int m = 0; m <= 20; ++m) {
            QCOMPARE(Int(0.0f, k, m), m);
            // With k = 6 and m = 1 the largest draw must give 6, never 7.
            QCOMPARE(Int(SeededRandom::Largest, k, m), m + k - 1);
            // A middle draw must come out as plain Int gives it, so the guard at the top may not
            // shift ordinary values: k = 3 and m = 2 make 3.5, hence 3.
            QCOMPARE(Int(0.5f, k, m), Int(0.5f * float(k) + float(m)));
        }
    }
    // Int rounds towards minus infinity; a C++ cast would cut -2.5 to -2.
    QCOMPARE(Int(-2.5f), -3);
}

QTEST_APPLESS_MAIN(TestNumber)
#include "tst_number.moc"
