// The question kinds: each kind's names and the questions its option button asks, each row's
// presets, and the mixed kinds' coin and per-question presets.
#include "boardcheck.h"
#include "rig.h"
#include "run/drillrun.h"
#include "run/modetable.h"
#include "tables/inversetables.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The board as the presets leave it, in a form that compares as a whole.
struct Presets {
    bool label8Shown;
    QString label8;
    double fontPt;
    bool label21Shown;
    bool label22Shown;
    // These positions are compared exactly, which holds because values such as 96, 81, 280 and 265
    // are whole numbers a float stores without rounding.
    float top22;
    float top42;
    QString label3;
    bool operator==(const Presets &) const = default;
};

// QCOMPARE picks up this overload by argument type to print both boards when they differ. Qt Test
// releases the returned text with delete[], so it has to come from qstrdup, which allocates to
// match.
char *toString(const Presets &p)
{
    return qstrdup(qPrintable(
        u"L8 %1 '%2' font %3 L2(1) %4 L2(2) %5 top %6 L4(2) top %7 L3 '%8'"_s.arg(p.label8Shown)
            .arg(p.label8)
            .arg(p.fontPt)
            .arg(p.label21Shown)
            .arg(p.label22Shown)
            .arg(p.top22)
            .arg(p.top42)
            .arg(p.label3)));
}

// The braces fill Presets by position, so this order must follow the order of its fields. Swapping
// the two tops or two of the flags would still compile and compare the wrong things.
Presets presetsOf(const Board &b)
{
    return {b.visible(Slot::Label8),   b.caption(Slot::Label8),   b[Slot::Label2_0].fontPt,
            b.visible(Slot::Label2_1), b.visible(Slot::Label2_2), b.top(Slot::Label2_2),
            b.top(Slot::Label4_2),     b.caption(Slot::Label3)};
}

// Everything a person sees of the board's slots.
QStringList boardText(const Board &b)
{
    QStringList all;
    // One text per slot, in slot order, so the index at which QCOMPARE reports a difference
    // between two lists is the number of the slot.
    for (int i = 0; i < SlotCount; ++i) {
        const SlotState &s = b[Slot(i)];
        all << u"%1|%2,%3|%4|%5"_s.arg(s.caption).arg(s.left).arg(s.top).arg(s.visible).arg(
            s.fontPt);
    }
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Presets)

class TestModeTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachNameAsksItsKind_data();
    void eachNameAsksItsKind();
    void lookupsFindOneKindOrNone_data();
    void lookupsFindOneKindOrNone();
    void rowPresets_data();
    void rowPresets();
    void coinChoosesSide_data();
    void coinChoosesSide();
    void mixedQuestionLooksLikeItsSide_data();
    void mixedQuestionLooksLikeItsSide();
};

void TestModeTable::eachNameAsksItsKind_data()
{
    // What --worksheet list shows, and what a person reads on the board of each kind: a mixed
    // kind asks both sides; an f kind keeps its formula for the whole run, an R kind draws one
    // for every question.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QList<Kind>>("asks");
    QTest::addColumn<bool>("oneFormula");
    const auto row = [](const char *name, const QString &japanese, QList<Kind> asks,
                        bool oneFormula = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << japanese << asks << oneFormula;
    };
    row("constant-direct", u"比例・比例定数"_s, {Kind::ConstantDirect});
    row("formula-direct", u"比例・式"_s, {Kind::FormulaDirect});
    row("yvalue-r-direct", u"比例・ｙの値R"_s, {Kind::YValueRDirect});
    row("yvalue-f-direct", u"比例・ｙの値f"_s, {Kind::YValueFDirect}, true);
    row("constant-inverse", u"反比例・比例定数"_s, {Kind::ConstantInverse});
    row("formula-inverse", u"反比例・式"_s, {Kind::FormulaInverse});
    row("yvalue-r-inverse", u"反比例・ｙの値R"_s, {Kind::YValueRInverse});
    row("yvalue-f-inverse", u"反比例・ｙの値f"_s, {Kind::YValueFInverse}, true);
    row("constant-mixed", u"比例と反比例・比例定数"_s,
        {Kind::ConstantDirect, Kind::ConstantInverse});
    row("formula-mixed", u"比例と反比例・式"_s, {Kind::FormulaDirect, Kind::FormulaInverse});
    row("yvalue-r-mixed", u"比例と反比例・ｙの値R"_s, {Kind::YValueRDirect, Kind::YValueRInverse});
}

void TestModeTable::eachNameAsksItsKind()
{
    // The name, the Japanese name, the option button and the mode table's row of a kind are
    // one: a drill started from the kind's button asks the questions its names promise.
    QFETCH(QString, name);
    QFETCH(QString, japanese);
    QFETCH(QList<Kind>, asks);
    QFETCH(bool, oneFormula);
    const KindRow *kind = kindNamed(name);
    QVERIFY(kind);
    QCOMPARE(kind->name.toString(), name);
    QCOMPARE(kind->japanese.toString(), japanese);

    Rig rig;
    fillInverseTables(rig.drill);
    SeededRandom random(27);
    rig.fallback = [&] { return random(); };
    rig.controls.option = kind->option;
    rig.controls.combo2 = u"40"_s;
    rig.controls.check1 = 1;
    QStringList errors;
    QList<Kind> seen;
    QStringList formulas;
    int waits = 0;
    // A question's last wait, its fourth, begins with its answer on the board.
    rig.drill.runs.setWaitObserver(
        [&](int32_t) {
            if (++waits % 4 != 0)
                return;
            formulas << rig.drill.board.caption(Slot::Label2_0);
            for (const Kind side : asks) {
                const Question q = ReadQuestion(side, rig.drill.board, true);
                if (q.error.isEmpty()) {
                    seen << side;
                    return;
                }
                errors << u"question %1 as kind %2: %3"_s.arg(rig.drill.QuestionNo)
                              .arg(int(side))
                              .arg(q.error);
            }
        },
        nullptr);
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QCOMPARE(formulas.size(), 40);
    QVERIFY2(seen.size() == 40, qPrintable(errors.mid(0, 4).join(u'\n')));
    for (const Kind side : asks)
        QVERIFY2(seen.contains(side), qPrintable(u"kind %1 never asked"_s.arg(int(side))));
    QCOMPARE(formulas.count(formulas.first()) == formulas.size(), oneFormula);
}

void TestModeTable::lookupsFindOneKindOrNone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("found");
    for (const KindRow &kind : questionKinds())
        QTest::newRow(kind.name.toLatin1().constData())
            << kind.name.toString() << kind.option << true;
    QTest::newRow("empty, below the first button") << QString() << -1 << false;
    QTest::newRow("in capitals, past the last button") << u"CONSTANT-DIRECT"_s << 11 << false;
    QTest::newRow("with a space, far past") << u"formula-direct "_s << 1000 << false;
    QTest::newRow("the list, the lowest") << u"list"_s << std::numeric_limits<int>::min() << false;
}

void TestModeTable::lookupsFindOneKindOrNone()
{
    // A name and an option button each lead to the one row that holds them, and every option
    // button from 0 to 10 has a kind; anything else finds none.
    QFETCH(QString, name);
    QFETCH(int, option);
    QFETCH(bool, found);
    const KindRow *byName = kindNamed(name);
    const KindRow *byOption = kindOfOption(option);
    QCOMPARE(byName != nullptr, found);
    QCOMPARE(byOption != nullptr, found);
    QCOMPARE(byName, byOption);
    if (found) {
        QCOMPARE(byName->name.toString(), name);
        QCOMPARE(byName->option, option);
    }
    QList<int> options;
    for (const KindRow &kind : questionKinds())
        options << kind.option;
    std::sort(options.begin(), options.end());
    QCOMPARE(options, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

void TestModeTable::rowPresets_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<Presets>("expected");
    // A board left by another kind: every preset must show.
    const QString other = u"前の問題"_s;
    // rowPresets seeds Label3 with this same text, so expecting it here means the presets must
    // leave that caption alone.
    const Presets about{true, u"について"_s, 72, false, false, 96, 280, other};
    Presets inverseAbout = about;
    inverseAbout.top22 = 81;
    QTest::newRow("0 比例 比例定数") << 0 << about;
    QTest::newRow("3 反比例 比例定数") << 3 << inverseAbout;
    QTest::newRow("6 比例と反比例 比例定数") << 6 << about;
    // The 式 kinds end with Label8 hidden and still holding the seeded caption 前, while Label3 is
    // overwritten with the name of the proportion.
    QTest::newRow("1 比例 式") << 1
                               << Presets{false, u"前"_s, 60, false, false, 96, 280, u"【比例】"_s};
    QTest::newRow("4 反比例 式") << 4 << Presets{false, u"前"_s, 60,  false,
                                                 false, 81,      265, u"【反比例】"_s};
    // The mixed kind has no side until a question tosses the coin, so with no questions Label3
    // keeps the earlier text and the tops are those of the direct side.
    QTest::newRow("7 比例と反比例 式")
        << 7 << Presets{false, u"前"_s, 60, false, false, 96, 280, other};
    QTest::newRow("2 比例 ｙの値R") << 2 << about;
    QTest::newRow("9 比例 ｙの値f") << 9 << about;
    QTest::newRow("5 反比例 ｙの値R") << 5 << inverseAbout;
    QTest::newRow("10 反比例 ｙの値f") << 10 << inverseAbout;
    QTest::newRow("8 比例と反比例 ｙの値R") << 8 << about;
}

void TestModeTable::rowPresets()
{
    QFETCH(int, option);
    QFETCH(Presets, expected);
    Rig rig;
    Board &b = rig.drill.board;
    b.hide(Slot::Label8);
    b.setCaption(Slot::Label8, u"前"_s);
    b.setFontPt(Slot::Label2_0, 60);
    b.hide(Slot::Label2_1);
    b.hide(Slot::Label2_2);
    b.setTop(Slot::Label2_2, 81);
    b.setTop(Slot::Label4_2, 265);
    b.setCaption(Slot::Label3, u"前の問題"_s);
    rig.controls.option = option;
    rig.controls.combo2 = u"0"_s; // presets only
    rig.drill.runs.push(drillRun(rig.drill));
    QVERIFY(rig.drill.runs.idle());
    QCOMPARE(presetsOf(b), expected);
    QVERIFY(!rig.drewTooOften); // no question, no draw
}

void TestModeTable::coinChoosesSide_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<float>("coin");
    QTest::addColumn<float>("top22");
    QTest::addColumn<float>("top42");
    QTest::addColumn<QString>("label3");
    // An empty label3 means that the prompt is not checked for that row. Label4_2 moves to 265
    // only in the inverse 式 row; the other inverse rows keep it at 280.
    QTest::newRow("比例定数, below 0.5: direct") << 6 << 0.4999999f << 96.f << 280.f << QString();
    QTest::newRow("比例定数, 0.5: inverse") << 6 << 0.5f << 81.f << 280.f << QString();
    QTest::newRow("式, 0: direct") << 7 << 0.0f << 96.f << 280.f << u"【比例】"_s;
    QTest::newRow("式, largest: inverse") << 7 << LargestDraw << 81.f << 265.f << u"【反比例】"_s;
    QTest::newRow("ｙの値R, below 0.5: direct") << 8 << 0.25f << 96.f << 280.f << QString();
    QTest::newRow("ｙの値R, 0.5: inverse") << 8 << 0.5f << 81.f << 280.f << QString();
}

void TestModeTable::coinChoosesSide()
{
    QFETCH(int, option);
    QFETCH(float, coin);
    QFETCH(float, top22);
    QFETCH(float, top42);
    QFETCH(QString, label3);
    Rig rig;
    rig.controls.option = option;
    rig.controls.combo2 = u"1"_s;
    QString numberAtCoin;
    bool first = true;
    QList<float> seen;
    rig.fallback = [&] {
        if (first) {
            numberAtCoin = rig.caption(Slot::Label9);
            seen << rig.drill.board.top(Slot::Label2_2) << rig.drill.board.top(Slot::Label4_2);
            first = false;
            return coin;
        }
        if (seen.size() == 2) // the side's presets stand before its generator's first draw
            seen << rig.drill.board.top(Slot::Label2_2) << rig.drill.board.top(Slot::Label4_2);
        return 0.3f;
    };
    rig.drill.runs.push(drillRun(rig.drill));
    QCOMPARE(numberAtCoin, u"第１問"_s); // the coin comes after the number is written
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[2], top22);
    QCOMPARE(seen[3], top42);
    if (!label3.isEmpty())
        QCOMPARE(rig.promptAtWait.first(), label3);
    rig.clock.runUntilIdle();
}

void TestModeTable::mixedQuestionLooksLikeItsSide_data()
{
    QTest::addColumn<int>("mixed");
    QTest::addColumn<int>("option");
    QTest::addColumn<float>("coin");
    QTest::newRow("比例定数 direct") << 6 << 0 << 0.1f;
    QTest::newRow("比例定数 inverse") << 6 << 3 << 0.9f;
    QTest::newRow("式 direct") << 7 << 1 << 0.1f;
    QTest::newRow("式 inverse") << 7 << 4 << 0.9f;
    QTest::newRow("ｙの値R direct") << 8 << 2 << 0.1f;
    QTest::newRow("ｙの値R inverse") << 8 << 5 << 0.9f;
}

void TestModeTable::mixedQuestionLooksLikeItsSide()
{
    // After a question of the other side, a mixed question with the same draws behind its coin
    // leaves the board exactly as the unmixed kind of its side does.
    QFETCH(int, mixed);
    QFETCH(int, option);
    QFETCH(float, coin);
    const int otherSide = coin < 0.5f ? option + 3 : option - 3;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        const auto boardAfter = [&](int kind, bool mixedKind) {
            Rig rig;
            bool tossCoin = false;
            fillInverseTables(rig.drill);
            SeededRandom random(seed);
            rig.fallback = [&] { return std::exchange(tossCoin, false) ? coin : random(); };
            rig.controls.check1 = 1;
            rig.controls.combo2 = u"1"_s;
            rig.controls.option = otherSide;
            rig.drill.runs.push(drillRun(rig.drill));
            rig.clock.runUntilIdle();
            rig.controls.option = kind;
            tossCoin = mixedKind;
            rig.drill.runs.push(drillRun(rig.drill));
            rig.clock.runUntilIdle();
            return boardText(rig.drill.board);
        };
        QCOMPARE(boardAfter(mixed, true), boardAfter(option, false));
    }
}

QTEST_APPLESS_MAIN(TestModeTable)
#include "tst_modetable.moc"
