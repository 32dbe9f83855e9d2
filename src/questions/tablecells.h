// The cells of the value tables, read at a row and column kept inside them.
#pragma once

#include "core/drill.h"
#include "core/number.h"

#include <cstdint>

// The cell at row, col, each clamped into the table.
const Number &tableCell(const ValueTable &table, int row, int col);

// The cell at row, col as a whole number: 0 where it holds a fraction or a kind of its own.
int16_t wholeCell(const ValueTable &table, int row, int col);
