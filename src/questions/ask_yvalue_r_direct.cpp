// PLACEHOLDER: being written.
#include "core/drill.h"
#include "questions.h"

Task AskYValueRDirect(Drill &d)
{
    co_await Delay(d.PaceMs());
}
