// The reveal steps of a question.
#include "reveal.h"

#include "core/drill.h"

using namespace Qt::StringLiterals;

Task revealPrompt(Drill &d, QStringView step1, QStringView step2, QStringView step3)
{
    // The views are read again after each wait, so their text must outlive the whole reveal; the
    // generators pass string literals.
    const QStringView steps[] = {step1, step2, step3};
    for (QStringView step : steps) {
        d.Cue();
        d.board.setCaption(Slot::Label3, step.toString());
        co_await Delay(d.PaceMs());
    }
}

Task revealDots(Drill &d, Slot slot, OpeningCue opening)
{
    if (opening == OpeningCue::Sound)
        d.Cue();
    co_await Delay(d.PaceMs());
    // Counting starts at 2 because the caption already ends in its first dot, so " ・" grows to "
    // ・・・".
    for (int dot = 2; dot <= 3; ++dot) {
        d.board.append(slot, u"・"_s);
        d.Cue();
        co_await Delay(d.PaceMs());
    }
}
