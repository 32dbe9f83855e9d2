// The sheet's drill: a drill session of its own, its run made at once on controls and a clock of
// its own.
#include "sheetquestions.h"

#include "core/clock.h"
#include "core/controls.h"
#include "core/drill.h"
#include "run/drillsession.h"

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The controls as the sheet sets them: its kind, its count, answers on, no pace and no sound.
class SheetControls final : public Controls {
public:
    SheetControls(int option, int count) : m_option(option), m_count(QString::number(count)) {}
    bool Option1(int index) const override { return index == m_option; }
    QString Combo1() const override { return u"0"_s; }
    QString Combo2() const override { return m_count; }
    int16_t Check1() const override { return 1; }
    int16_t Check2() const override { return 1; }

private:
    int m_option;
    QString m_count;
};

// A clock that never waits: a wake-up is held until the sheet lets it go, at once.
class InstantClock final : public Clock {
public:
    int64_t now() const override { return 0; }
    void wakeAt(int64_t, std::function<void()> wake) override { m_wake = std::move(wake); }
    void cancel() override { m_wake = nullptr; }
    // Wakes the drill until it asks for no more: it has finished.
    void runOut()
    {
        while (m_wake)
            std::exchange(m_wake, nullptr)();
    }

private:
    std::function<void()> m_wake;
};

BoardPicture pictureOf(const Board &board)
{
    BoardPicture picture;
    for (int i = 0; i < SlotCount; ++i)
        picture[std::size_t(i)] = board[Slot(i)];
    return picture;
}

} // namespace

std::vector<BoardPicture> sheetQuestions(int option, int count, uint32_t seed, int16_t lastValueX)
{
    SheetControls controls(option, count);
    auto instant = std::make_unique<InstantClock>();
    InstantClock &clock = *instant;
    // The run draws from the sheet's number, as a drill in the window draws from its own.
    DrillSession session(DrillSession::Parts{&controls, std::move(instant), nullptr, nullptr,
                                             [seed] { return seed; }});
    Drill &drill = session.drill();
    // As a window's drill finds it after the f-kind questions before it.
    drill.LastValueX = lastValueX;

    std::vector<BoardPicture> questions;
    // Every wait of a question sees its board as it is then; the last one it sees stays.
    drill.runs.setWaitObserver(
        [&](int32_t) {
            const auto number = std::size_t(drill.QuestionNo);
            if (number < 1)
                return;
            if (questions.size() < number)
                questions.resize(number);
            questions[number - 1] = pictureOf(drill.board);
        },
        nullptr);
    session.start();
    clock.runOut();
    return questions;
}
