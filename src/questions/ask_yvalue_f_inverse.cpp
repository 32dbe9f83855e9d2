// PLACEHOLDER: being written.
#include "core/drill.h"
#include "questions.h"

Task AskYValueFInverse(Drill &d)
{
    co_await Delay(d.PaceMs());
}
