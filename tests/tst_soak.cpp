// A long soak on the fake clock: every kind, settings changed at random moments, pauses, and
// nested スタート up to fifty deep; every question that ran undisturbed is read back from the
// board, and the question numbers follow the nesting rule throughout.
#include "boardcheck.h"
#include "rig.h"
#include "run/drillrun.h"
#include "run/questionkind.h"
#include "tables/inversetables.h"

#include <QTest>

#include <optional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// What the test expects of one run on the stack.
struct RunModel {
    int option = 0;
    int64_t last = 0;                // its last question number
    int64_t lastNo = 0;              // the number of its latest question
    std::optional<int64_t> nestedNo; // QuestionNo as the latest run nested in it ended
    int waits = 0;                   // waits of its current question
    bool interrupted = false;        // a run was nested in its current question
    bool formulaKept = true;         // nothing nested since its first question (f kinds)
    int16_t lastXBefore = 0;         // LastValueX as its current question began
    Question first;
};

struct Soak {
    Rig rig;
    SeededRandom draws{424242};
    std::mt19937 actions{99};
    std::vector<RunModel> models;
    QStringList errors;
    int questions = 0;
    int checked = 0;
    int deepest = 0;

    Soak()
    {
        fillInverseTables(rig.drill);
        rig.fallback = [this] { return draws(); };
        QObject::connect(&rig.drill.board, &Board::changed, [this](Slot s) {
            if (s == Slot::Label9)
                questionBegan();
        });
        rig.drill.runs.setWaitObserver([this](int32_t) { waitBegan(); }, nullptr);
        rig.drill.runs.setRunEnded([this](std::size_t) { runEnded(); });
    }

    void error(const QString &what)
    {
        if (errors.size() < 20)
            errors << u"question %1: %2"_s.arg(questions).arg(what);
    }

    RunModel &top() { return models.back(); }

    void start(const QString &count)
    {
        rig.controls.combo2 = count;
        if (!models.empty())
            top().interrupted = true;
        for (RunModel &m : models)
            m.formulaKept = false;
        RunModel model;
        model.option = rig.controls.option;
        model.last = lastQuestion(TextValue(count));
        models.push_back(model);
        deepest = std::max(deepest, int(models.size()));
        rig.drill.runs.push(drillRun(rig.drill));
    }

    void questionBegan()
    {
        if (models.size() != rig.drill.runs.depth()) {
            error(u"a question began at depth %1 of %2"_s.arg(rig.drill.runs.depth())
                      .arg(models.size()));
            return;
        }
        RunModel &m = top();
        const int64_t no = rig.drill.QuestionNo;
        const int64_t expected = m.nestedNo ? *m.nestedNo + 1 : m.lastNo + 1;
        if (no != expected || no > m.last)
            error(u"question number %1, expected %2 of %3"_s.arg(no).arg(expected).arg(m.last));
        if (rig.caption(Slot::Label9) != u"第"_s + wideDigits(no) + u"問"_s)
            error(u"Label9 reads %1"_s.arg(rig.caption(Slot::Label9)));
        m.lastNo = no;
        m.nestedNo.reset();
        m.waits = 0;
        m.interrupted = false;
        m.lastXBefore = rig.drill.LastValueX;
    }

    void waitBegan()
    {
        RunModel &m = top();
        if (++m.waits != 4)
            return;
        ++questions;
        // A question that finished on what a nested run left, or an f question on a formula that
        // a nested run replaced, has no rule to hold it to.
        const bool fKind = m.option == 9 || m.option == 10;
        if (m.interrupted || (fKind && !m.formulaKept))
            return;
        ++checked;
        const Question q = ReadQuestion(m.option, rig.drill.board, rig.controls.check1 != 0,
                                        nullptr, m.formulaKept);
        if (!q.error.isEmpty()) {
            QString dump;
            for (int i = 0; i < SlotCount; ++i) {
                const SlotState &st = rig.drill.board[Slot(i)];
                dump += u" [%1 '%2' %3,%4 %5]"_s.arg(i)
                            .arg(st.caption)
                            .arg(st.left)
                            .arg(st.top)
                            .arg(st.visible);
            }
            error(u"option %1: %2%3"_s.arg(m.option).arg(q.error, dump));
        }
        if (fKind) {
            if (std::abs(q.x) == std::abs(int64_t(m.lastXBefore)))
                error(u"x %1 repeats the size of %2"_s.arg(q.x).arg(m.lastXBefore));
            if (m.lastNo == 1)
                m.first = q;
            else if (m.formulaKept && !(q.a == m.first.a))
                error(u"the formula changed within the run"_s);
        }
    }

    void runEnded()
    {
        const RunModel ended = top();
        models.pop_back();
        if (rig.drill.QuestionNo <= ended.last)
            error(u"a run ended at question %1 of %2"_s.arg(rig.drill.QuestionNo).arg(ended.last));
        if (!models.empty())
            top().nestedNo = rig.drill.QuestionNo;
    }

    template <typename T> const T &pick(std::initializer_list<T> list)
    {
        return list
            .begin()[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(actions)];
    }

    void step()
    {
        const int roll = std::uniform_int_distribution<int>(0, 99)(actions);
        FakeControls &c = rig.controls;
        if (models.empty()) {
            start(pick({u"20"_s, u"5"_s, u"100"_s}));
        } else if (roll < 60) {
            rig.clock.advance(std::uniform_int_distribution<int>(0, 2500)(actions));
        } else if (roll < 70) {
            c.combo1 = pick(
                {u"0"_s, u"0.2"_s, u"1.0"_s, QString(), u"速く"_s, u"-1"_s, u"0.01"_s, u"2.5"_s});
        } else if (roll < 75) {
            c.check1 = int16_t(1 - c.check1);
        } else if (roll < 78) {
            c.check2 = int16_t(1 - c.check2);
        } else if (roll < 85) {
            c.option = std::uniform_int_distribution<int>(0, 10)(actions);
        } else if (roll < 89) {
            rig.drill.setPaused(!rig.drill.paused());
        } else if (roll < 98) {
            if (models.size() < 50)
                start(pick({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"5"_s, QString(), u"2.5"_s, u"10"_s}));
        } else if (roll < 99) {
            while (models.size() < 50) // スタート clicked again and again
                start(pick({u"1"_s, u"2"_s}));
        } else if (std::uniform_int_distribution<int>(0, 20)(actions) == 0) {
            // 終了: every run goes, top first, and nothing wakes again.
            rig.drill.runs.clear();
            models.clear();
            if (rig.clock.deadline)
                error(u"a wake-up is left after quitting"_s);
        }
        if (rig.drill.paused() && roll % 7 == 0) // never stay paused for long
            rig.drill.setPaused(false);
    }
};

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hundredThousandQuestions();
    void quitAtEveryWaitOfEveryKind();
};

void TestSoak::hundredThousandQuestions()
{
    Soak soak;
    while (soak.questions < 100'000 && soak.errors.isEmpty())
        soak.step();
    QVERIFY2(soak.errors.isEmpty(), qPrintable(soak.errors.join(u'\n')));
    qInfo("%d questions, %d read back undisturbed, runs nested %d deep", soak.questions,
          soak.checked, soak.deepest);
    QVERIFY(soak.checked > 50'000);
    QCOMPARE(soak.deepest, 50);
}

void TestSoak::quitAtEveryWaitOfEveryKind()
{
    // Under the sanitisers this shows that destroying a run at any wait frees every frame.
    for (const KindRow &kind : questionKinds()) {
        const int option = kind.option;
        for (int quitAt = 1; quitAt <= 12; ++quitAt) {
            Rig rig;
            fillInverseTables(rig.drill);
            SeededRandom random{uint64_t(quitAt)};
            rig.fallback = [&] { return random(); };
            rig.controls.option = option;
            rig.controls.combo2 = u"3"_s;
            rig.controls.check1 = 1;
            rig.drill.runs.push(drillRun(rig.drill));
            rig.controls.combo2 = u"2"_s;
            rig.drill.runs.push(drillRun(rig.drill)); // one nested run too
            while (rig.waits.size() < std::size_t(quitAt) && !rig.drill.runs.idle())
                rig.clock.advance(100);
            QVERIFY(!rig.drill.runs.idle());
            const QStringList board{rig.caption(Slot::Label2_0), rig.caption(Slot::Label3),
                                    rig.caption(Slot::Label4_0)};
            rig.drill.runs.clear();
            QVERIFY(rig.drill.runs.idle());
            QVERIFY(!rig.clock.deadline);
            rig.clock.advance(100'000);
            QCOMPARE((QStringList{rig.caption(Slot::Label2_0), rig.caption(Slot::Label3),
                                  rig.caption(Slot::Label4_0)}),
                     board);
        }
    }
}

QTEST_APPLESS_MAIN(TestSoak)
#include "tst_soak.moc"
