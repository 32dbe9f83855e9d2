// Many seeded questions of every kind, read back from the board: texts by their grammar, numbers
// in range, the answer right for the formula and x, and the draws spread as the drill intends.
#include "boardcheck.h"
#include "rig.h"
#include "run/drillrun.h"
#include "run/questionkind.h"
#include "tables/inversetables.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs drills of one option and reads every question as its last wait begins.
struct Reading {
    int questions = 0;
    QStringList errors;
    QList<Question> read;
    // The kind at an index belongs to the question at the same index in read: both are appended
    // together, even for a question with an error, so their sizes stay equal to questions.
    QList<Kind> sides;
};

// Each call builds a fresh rig, so lastFX is what links one call to the next: it goes in as the
// drill's LastValueX and comes back as the runs left it. The draws come from the seed, so a
// failure can be repeated with the same option, seed and counts.
Reading runDrills(int option, uint64_t seed, int runs, int perRun, bool answers, int16_t &lastFX)
{
    Reading reading;
    Rig rig;
    fillInverseTables(rig.drill);
    rig.drill.LastValueX = lastFX;
    SeededRandom random(seed);
    rig.fallback = [&] { return random(); };
    rig.controls.option = option;
    rig.controls.combo2 = QString::number(perRun);
    rig.controls.check1 = answers ? 1 : 0;
    rig.controls.check2 = 1;
    const bool fKind = option == 9 || option == 10;
    int waits = 0;
    int64_t previousX = lastFX;
    Question first;
    rig.drill.runs.setWaitObserver(
        [&](int32_t) {
            // A question is taken to have four waits, and the counter runs on across the runs:
            // waits 4, 8, 12 and so on are read. If the drill's number of waits per question
            // changes, this 4 must change with it, or the readings fall out of step with the
            // questions.
            if (++waits % 4 != 0)
                return;
            Kind side{};
            const Question q = ReadQuestion(option, rig.drill.board, answers, &side);
            const QString where = u"seed %1 question %2: "_s.arg(seed).arg(rig.drill.QuestionNo);
            if (!q.error.isEmpty())
                reading.errors << where + q.error;
            if (fKind) {
                // The first question is held against the caller's lastFX, later ones against the x
                // before. After x = -6, both 6 and -6 count as a repeat.
                if (std::abs(q.x) == std::abs(previousX))
                    reading.errors
                        << where + u"x %1 repeats the size of %2"_s.arg(q.x).arg(previousX);
                // An f run keeps one formula, so later questions must show the same constant as
                // question 1. The next run's question 1 replaces first, which lets the formula
                // change between runs.
                if (rig.drill.QuestionNo == 1)
                    first = q;
                else if (!(q.a == first.a))
                    reading.errors << where + u"the formula changed within the run"_s;
                previousX = q.x;
            }
            reading.read << q;
            reading.sides << side;
            ++reading.questions;
        },
        nullptr);
    for (int run = 0; run < runs; ++run) {
        rig.drill.runs.push(drillRun(rig.drill));
        rig.clock.runUntilIdle();
    }
    lastFX = rig.drill.LastValueX;
    return reading;
}

// The division is in floating point, so an empty list gives not-a-number rather than a crash; the
// tolerance checks then fail, since no comparison with it is true.
double share(const QList<Question> &read, auto predicate)
{
    return double(std::count_if(read.begin(), read.end(), predicate)) / double(read.size());
}

} // namespace

class TestProperties : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyQuestionReadsRight_data();
    void everyQuestionReadsRight();
    void fKindsNeverRepeatTheSizeOfX();
    void drawsAreSpreadAsIntended_data();
    void drawsAreSpreadAsIntended();
    void readerRejectsWhatWasNotAsked_data();
    void readerRejectsWhatWasNotAsked();
};

void TestProperties::everyQuestionReadsRight_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("answers");
    for (const KindRow &kind : questionKinds()) {
        const int option = kind.option;
        QTest::addRow("option %d, answers", option) << option << true;
        QTest::addRow("option %d, no answers", option) << option << false;
    }
}

void TestProperties::everyQuestionReadsRight()
{
    QFETCH(int, option);
    QFETCH(bool, answers);
    int16_t lastFX = 0;
    const Reading r = runDrills(option, 1000 + uint64_t(option), 40, 50, answers, lastFX);
    // The count of 2000 is checked before the errors, for a drill that asked nothing would also
    // report none.
    QCOMPARE(r.questions, 40 * 50);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.mid(0, 5).join(u'\n')));
}

void TestProperties::fKindsNeverRepeatTheSizeOfX()
{
    // Runs of both f kinds and of other kinds in turn share the last x; the very first f question
    // after start-up avoids 0.
    int16_t lastFX = 0;
    int64_t previous = 0;
    for (int round = 0; round < 200; ++round) {
        // The rounds repeat in sixes as options 10, 9, 2, 9, 10, 2, so an f run follows the other
        // f kind directly as well as a run of option 2.
        const int option = round % 3 == 2 ? 2 : (round % 2 ? 9 : 10);
        const Reading r = runDrills(option, uint64_t(round), 1, 3, true, lastFX);
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(u'\n')));
        // previous keeps the x of the last f run, so the next f run is still compared with it. An
        // option 2 run that changed LastValueX would not change this copy.
        if (option == 2)
            continue;
        QVERIFY2(std::abs(r.read.first().x) != std::abs(previous),
                 qPrintable(
                     u"round %1: x %2 after %3"_s.arg(round).arg(r.read.first().x).arg(previous)));
        previous = r.read.last().x;
        // Compared with its sign, unlike the check above: LastValueX must be the very x read from
        // the board, not just one of equal size.
        QCOMPARE(int64_t(lastFX), previous);
    }
}

void TestProperties::drawsAreSpreadAsIntended_data()
{
    QTest::addColumn<int>("option");
    QTest::newRow("比例定数") << 0;
    QTest::newRow("式") << 1;
    QTest::newRow("ｙの値R") << 2;
}

void TestProperties::drawsAreSpreadAsIntended()
{
    // A wrong threshold (0.6 or 0.8 for whole constants, 0.3 or 0.5 for signs) lies several
    // tolerances away at this many questions.
    QFETCH(int, option);
    int16_t lastFX = 0;
    const Reading direct = runDrills(option, 7, 100, 200, true, lastFX);
    QCOMPARE(direct.questions, 20000);
    const double whole = share(direct.read, [](const Question &q) { return !q.fraction; });
    // At 20000 questions the share may run from 0.68 to 0.72. Its standard deviation is about
    // 0.003, so the tolerance is some six of them wide.
    QVERIFY2(std::abs(whole - 0.7) < 0.02, qPrintable(QString::number(whole)));
    const double negative = share(direct.read, [](const Question &q) { return q.a.num < 0; });
    QVERIFY2(std::abs(negative - 0.4) < 0.02, qPrintable(QString::number(negative)));
    const Reading mixed = runDrills(option + 6, 8, 100, 200, true, lastFX);
    // The options 6, 7 and 8 mix two kinds. Each question's recognised kind is counted against the
    // first of them, which should come up about half the time.
    const auto firstSide = KindsOf(option + 6).first();
    const double directShare =
        double(std::count(mixed.sides.begin(), mixed.sides.end(), firstSide)) /
        double(mixed.sides.size());
    QVERIFY2(std::abs(directShare - 0.5) < 0.02, qPrintable(QString::number(directShare)));
}

void TestProperties::readerRejectsWhatWasNotAsked_data()
{
    QTest::addColumn<int>("asked");     // the option of the drill that wrote the board
    QTest::addColumn<int>("read");      // the option the board is read as
    QTest::addColumn<bool>("answered"); // whether the board is read as answered; it was
    QTest::addColumn<QString>("error"); // how the reader's error begins; empty: none

    QTest::newRow("as asked") << 0 << 0 << true << QString();
    QTest::newRow("an option past the last")
        << 0 << 11 << true << u"no question kind for option 11"_s;
    QTest::newRow("no option") << 0 << -1 << true << u"no question kind for option -1"_s;
    QTest::newRow("another kind") << 0 << 1 << true << u"question line"_s;
    QTest::newRow("an answer not asked for") << 0 << 0 << false << u"Label4(0) reads"_s;
}

// The other tests rest on the reader's error texts being empty, which proves something only if the
// reader does object to a wrong board. Here one answered question is left on the board and read
// with settings that may not match it.
void TestProperties::readerRejectsWhatWasNotAsked()
{
    QFETCH(int, asked);
    QFETCH(int, read);
    QFETCH(bool, answered);
    QFETCH(QString, error);

    Rig rig;
    fillInverseTables(rig.drill);
    SeededRandom random(7);
    rig.fallback = [&] { return random(); };
    rig.controls.option = asked;
    rig.controls.combo2 = u"1"_s;
    rig.controls.check1 = 1;
    rig.controls.check2 = 1;
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    QVERIFY(rig.drill.runs.idle());

    const Question q = ReadQuestion(read, rig.drill.board, answered);
    // Any text starts with an empty one, so a row that expects no error needs an exact comparison;
    // startsWith would let every error through.
    if (error.isEmpty())
        QCOMPARE(q.error, QString());
    else
        QVERIFY2(q.error.startsWith(error), qPrintable(u"'%1'"_s.arg(q.error)));
}

QTEST_APPLESS_MAIN(TestProperties)
#include "tst_properties.moc"
