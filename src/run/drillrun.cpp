// The drill run. QuestionNo is shared with every run nested inside this one; the row and the
// last question number are this run's own.
#include "drillrun.h"

#include "core/controls.h"
#include "core/drill.h"
#include "modetable.h"
#include "questions/places.h"

#include <QStringBuilder>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

int64_t lastQuestion(double endValue)
{
    constexpr int64_t most = std::numeric_limits<int64_t>::max() - 1;
    if (!(endValue >= 1))
        return 0;
    if (endValue >= double(most))
        return most;
    return int64_t(std::floor(endValue));
}

Task drillRun(Drill &d)
{
    d.board.setFontPt(Slot::Label2_0, 72);
    d.board.setTop(Slot::Label4_2, AnswerDenominatorTop);
    d.board.setTop(Slot::Label2_2, FormulaDenominatorTop);

    const ModeRow *row = selectedMode(d.controls());
    if (!row)
        co_return;
    row->presets(d);

    const int64_t last = lastQuestion(TextValue(d.controls().Combo2()));
    d.QuestionNo = 1;
    while (d.QuestionNo <= last) {
        d.board.setCaption(Slot::Label9, u"第"_s % wideDigits(d.QuestionNo) % u"問"_s);
        co_await row->question(d);
        // A nested run may have left QuestionNo one past its own last question; only the very
        // largest count could not be raised.
        if (d.QuestionNo == std::numeric_limits<int64_t>::max())
            break;
        ++d.QuestionNo;
    }
}
