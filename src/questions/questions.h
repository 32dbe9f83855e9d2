// The question generators: each shows one question, reveals it in paced steps, shows the answer
// when answers are on, and returns after its last wait.
#pragma once

#include "core/task.h"

class Drill;

Task AskConstantDirect(Drill &d);
Task AskConstantInverse(Drill &d);
Task AskFormulaDirect(Drill &d);
Task AskFormulaInverse(Drill &d);
Task AskYValueRDirect(Drill &d);
Task AskYValueRInverse(Drill &d);
Task AskYValueFDirect(Drill &d);
Task AskYValueFInverse(Drill &d);
