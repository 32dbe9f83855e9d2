// The board read aloud: one question of every kind, run on the drill's own board with scripted
// draws, and what each of its parts reads as.
#include "rig.h"
#include "run/drillrun.h"
#include "speech/reading.h"
#include "tables/inversetables.h"

#include <QTest>

using namespace Qt::StringLiterals;

// question() goes the whole way from the draws through the drill's board to the spoken parts.
// line() hands its texts straight to readLine, so blanks and half-filled fractions can be tried
// without a drill.
class TestReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void line_data();
    void line();
};

// The draws are listed in the order the drill takes them, so a row breaks when that order changes.
// In the direct constant rows the first draw picks whole or fraction. A whole constant then takes
// its size and its sign; a fraction takes its sign first and its denominator after.
void TestReading::question_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("answer");

    // With 0.0f this reaches both ends of a choice: as the last draw of a fraction in option 0,
    // 0.0f gives the denominator 2 and L gives 9.
    constexpr float L = LargestDraw;
    // 比例 / 比例定数: a whole constant or a unit fraction, its sign before it.
    QTest::newRow("constant direct, 1 without a digit")
        << 0 << QList<float>{0.0f, 0.0f, 0.4f} << true << u"ワイ イコール エックス について"_s
        << u"比例定数は"_s << u"１"_s;
    QTest::newRow("constant direct, -1")
        << 0 << QList<float>{0.1f, 0.05f, 0.3f} << true
        << u"ワイ イコール マイナス エックス について"_s << u"比例定数は"_s << u"マイナス１"_s;
    QTest::newRow("constant direct, -9")
        << 0 << QList<float>{0.0f, 0.99f, 0.3999999f} << true
        << u"ワイ イコール マイナス９ エックス について"_s << u"比例定数は"_s << u"マイナス９"_s;
    // 0.7 is already a fraction, as 0.4 is already a plus sign; 0.3999999 still gives a minus. The
    // final 0.0 picks the denominator 2, not a sign.
    QTest::newRow("constant direct, 1/2")
        << 0 << QList<float>{0.7f, 0.4f, 0.0f} << true
        << u"ワイ イコール ２分の1 エックス について"_s << u"比例定数は"_s << u"２分の1"_s;
    QTest::newRow("constant direct, -1/9") << 0 << QList<float>{L, 0.0f, L} << true
                                           << u"ワイ イコール マイナス９分の1 エックス について"_s
                                           << u"比例定数は"_s << u"マイナス９分の1"_s;
    QTest::newRow("constant direct, a fraction with answers off: empty labels say nothing")
        << 0 << QList<float>{0.8f, 0.5f, 0.5f} << false
        << u"ワイ イコール ６分の1 エックス について"_s << u"比例定数は"_s << QString();
    // 反比例 / 比例定数: the constant over χ.
    QTest::newRow("constant inverse, 1 over x")
        << 3 << QList<float>{0.0f, 0.4f} << true << u"ワイ イコール エックス分の１ について"_s
        << u"比例定数は"_s << u"１"_s;
    QTest::newRow("constant inverse, -9 over x")
        << 3 << QList<float>{L, 0.3999999f} << true
        << u"ワイ イコール マイナスエックス分の９ について"_s << u"比例定数は"_s << u"マイナス９"_s;
    // 比例 / 式: the pair on the formula line, the kind in the prompt's place, the formula as the
    // answer.
    QTest::newRow("formula direct, x -3 with a 2")
        << 1 << QList<float>{0.0f, 0.15f, 0.5f, 0.25f, 0.0f} << true
        << u"エックス イコール マイナス３ のとき ワイ イコール マイナス６"_s << u"比例"_s
        << u"ワイ イコール ２ エックス"_s;
    // A constant of 1 is silent before エックス, but an x or y of 1 is spoken.
    QTest::newRow("formula direct, a 1") << 1 << QList<float>{0.0f, 0.0f, 0.4f, 0.0f, 0.5f} << true
                                         << u"エックス イコール １ のとき ワイ イコール １"_s
                                         << u"比例"_s << u"ワイ イコール エックス"_s;
    // The pair must fit the answer: 18 times -1/6 is -3.
    QTest::newRow("formula direct, -1/6")
        << 1 << QList<float>{L, 0.0f, L, L, L} << true
        << u"エックス イコール １８ のとき ワイ イコール マイナス３"_s << u"比例"_s
        << u"ワイ イコール マイナス６分の1 エックス"_s;
    // 反比例 / 式: the answer's constant over χ.
    QTest::newRow("formula inverse, x -2 and y 3")
        << 4 << QList<float>{0.3f, 0.0f, 0.25f, 0.4f} << true
        << u"エックス イコール マイナス２ のとき ワイ イコール ３"_s << u"反比例"_s
        << u"ワイ イコール マイナスエックス分の６"_s;
    // The constant is x times y, so -5 times -8 gives 40 and the answer has no マイナス.
    QTest::newRow("formula inverse, both negative")
        << 4 << QList<float>{0.9f, 0.1f, 0.9f, 0.0f} << true
        << u"エックス イコール マイナス５ のとき ワイ イコール マイナス８"_s << u"反比例"_s
        << u"ワイ イコール エックス分の４０"_s;
    // The y-value kinds: the formula, x in the prompt, y whole or in lowest terms.
    QTest::newRow("y value R direct, 1 at x 0")
        << 2 << QList<float>{0.0f, 0.0f, 0.4f, 0.0f, 0.0f} << true
        << u"ワイ イコール エックス について"_s << u"エックス イコール ０ のとき"_s
        << u"ワイ イコール ０"_s;
    QTest::newRow("y value R direct, 3 at x -2")
        << 2 << QList<float>{0.5f, 0.35f, 0.9f, 0.3f, 0.1f} << true
        << u"ワイ イコール ３ エックス について"_s << u"エックス イコール マイナス２ のとき"_s
        << u"ワイ イコール マイナス６"_s;
    // 1/4 times -6 is -6/4, reduced to -3/2 and read with the denominator first.
    QTest::newRow("y value R direct, 1/4 at x -6")
        << 2 << QList<float>{0.7f, 0.4f, 0.5f, 0.9f, 0.0f} << true
        << u"ワイ イコール ４分の1 エックス について"_s << u"エックス イコール マイナス６ のとき"_s
        << u"ワイ イコール マイナス２分の３"_s;
    QTest::newRow("y value R inverse, 9 over x at x -6")
        << 5 << QList<float>{0.6f, 0.9f, 0.4f, 0.2f} << true
        << u"ワイ イコール エックス分の９ について"_s << u"エックス イコール マイナス６ のとき"_s
        << u"ワイ イコール マイナス２分の３"_s;
    QTest::newRow("y value f direct, -1 at x -6")
        << 9 << QList<float>{0.3f, 0.1f, 0.0f, L, 0.0f} << true
        << u"ワイ イコール マイナス エックス について"_s << u"エックス イコール マイナス６ のとき"_s
        << u"ワイ イコール ６"_s;
    QTest::newRow("y value f inverse, -12 over x at x -3")
        << 10 << QList<float>{L, 0.0f, 0.4f, 0.3999999f} << true
        << u"ワイ イコール マイナスエックス分の１２ について"_s
        << u"エックス イコール マイナス３ のとき"_s << u"ワイ イコール ４"_s;
    // 10/20 is reduced to 1/2. The 1 here is full-width, while the 1 of a unit fraction in a
    // formula, as in ２分の1, is half-width; the comparison tells them apart, so keep the widths when
    // editing rows.
    QTest::newRow("y value f inverse, 10 over x at x 20")
        << 10 << QList<float>{0.75f, 0.5f, L, 0.5f} << true
        << u"ワイ イコール エックス分の１０ について"_s << u"エックス イコール ２０ のとき"_s
        << u"ワイ イコール ２分の１"_s;
}

void TestReading::question()
{
    QFETCH(int, option);
    QFETCH(QList<float>, draws);
    QFETCH(bool, answers);
    QFETCH(QString, formula);
    QFETCH(QString, prompt);
    QFETCH(QString, answer);

    Rig rig;
    fillInverseTables(rig.drill);
    rig.draws.assign(draws.begin(), draws.end());
    rig.controls.option = option;
    rig.controls.combo2 = u"1"_s;
    rig.controls.check1 = answers ? 1 : 0;
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());
    // This and the next check hold the drill to exactly the row's draws: one left over fails here,
    // one too many fails there. Without them a changed draw order could still give the right texts
    // by luck.
    QVERIFY(rig.draws.empty());
    QVERIFY(!rig.drewTooOften);

    const BoardReading read = readBoard(rig.drill.board);
    QCOMPARE(read.number, u"第１問"_s);
    QCOMPARE(read.formula, formula);
    QCOMPARE(read.prompt, prompt);
    QCOMPARE(read.answer, answer);
    // No character that a voice would misread is handed to it, whatever the row.
    for (const QString &part : {read.number, read.formula, read.prompt, read.answer}) {
        // Each part already equals its expected text by now, so this catches a row whose own
        // expected text holds a character that should have been replaced.
        for (const ReadingRule &rule : ReadingRules)
            QVERIFY2(!part.contains(rule.shown), qPrintable(part));
    }
}

void TestReading::line_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<QString>("read");

    // A bar is read only with a fraction on both sides of it.
    QTest::newRow("a bar over nothing")
        << u" ｙ = -－"_s << u"３"_s << QString() << u"ワイ イコール マイナス"_s;
    // Without a numerator neither the bar nor the χ under it is read, and the blank at the end of
    // the line goes too.
    QTest::newRow("a bar under nothing")
        << u"ｙ= －"_s << QString() << u"χ"_s << u"ワイ イコール"_s;
    QTest::newRow("blanks alone read as nothing") << u"     "_s << u" "_s << u" "_s << QString();
    // The two dashes differ: the half-width one is the sign and becomes マイナス, the full-width one
    // is the bar and gives way to ３分の１.
    QTest::newRow("the board as it opens")
        << u"ｙ = -－χ "_s << u"１"_s << u"３"_s << u"ワイ イコール マイナス３分の１ エックス"_s;
    // The dots stand where an answer is still to come; they and the wide blank leave no trace, not
    // even a space at the end.
    QTest::newRow("the ideographic blank and the reveal dots")
        << u"比例定数は　・・・"_s << QString() << QString() << u"比例定数は"_s;
}

void TestReading::line()
{
    QFETCH(QString, line);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    QFETCH(QString, read);
    // The comparison is exact, so the single spaces between words and the lack of one at either
    // end are part of what is tested.
    QCOMPARE(readLine(line, numerator, denominator), read);
}

QTEST_GUILESS_MAIN(TestReading)
#include "tst_reading.moc"
