// The rows of the question kinds.
#include "modetable.h"

#include "core/drill.h"
#include "questions/questions.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

void showAbout(Drill &d)
{
    d.board.show(Slot::Label8);
    d.board.setCaption(Slot::Label8, u"について"_s);
}

const std::array Rows{
    ModeRow{0, showAbout, AskConstantDirect},
};

} // namespace

std::span<const ModeRow> ModeTable()
{
    return Rows;
}
