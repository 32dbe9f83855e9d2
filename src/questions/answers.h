// The answer line: the answers that more than one generator writes, and its clearing.
#pragma once

#include <QString>

class Drill;

// Empties the answer: Label4_0 blank, Label4_1 and Label4_2 hidden.
void clearAnswer(Drill &d);

// The answer line of a whole constant: five blanks and its digits, or four blanks and "-".
QString constantAnswer(float a);

// The answer y = a·x of the direct y-value kinds on Label4_0 to Label4_2, from ConstantA, FracNum,
// FracDen and ValueX read afresh: a whole y on the answer line alone, a fractional one in lowest
// terms stacked over the bar that ends the line.
void directYAnswer(Drill &d);

// The answer y = a / x of the inverse y-value kinds on Label4_0 to Label4_2: its magnitude read
// from InverseYTable at TableRow, TableCol, its sign that of ValueX × ConstantA, all read afresh.
void inverseYAnswer(Drill &d);