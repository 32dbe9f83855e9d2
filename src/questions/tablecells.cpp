// The cells of the value tables.
#include "tablecells.h"

#include <algorithm>
#include <cstddef>
#include <variant>

namespace {

// Rows and columns share this bound, so a table under 7 by 7 would be read past its end.
constexpr int LastIndex = 6;

} // namespace

const Number &tableCell(const ValueTable &table, int row, int col)
{
    return table[std::size_t(std::clamp(row, 0, LastIndex))]
                [std::size_t(std::clamp(col, 0, LastIndex))];
}

int16_t wholeCell(const ValueTable &table, int row, int col)
{
    // For a cell of another type get_if yields null, where std::get would throw.
    const int16_t *value = std::get_if<int16_t>(&tableCell(table, row, col));
    return value ? *value : int16_t(0);
}
