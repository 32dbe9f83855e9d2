// The question generators: each shows one question, reveals it in paced steps, shows the answer
// when answers are on, and returns after its last wait.
#pragma once

#include "core/task.h"

class Drill;

Task AskConstantDirect(Drill &d);
