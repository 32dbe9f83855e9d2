// The inverse-proportion value tables: constants, x values and the matching y values.
#pragma once

class Drill;

// Writes all cells of InverseXTable and InverseYTable with their values and kinds.
void fillInverseTables(Drill &d);
