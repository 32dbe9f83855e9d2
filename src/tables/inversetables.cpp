// PLACEHOLDER: being written.
#include "inversetables.h"

#include "core/drill.h"

void FillInverseTables(Drill &) {}
