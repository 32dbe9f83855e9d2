// A table's rows by their names: a row found by its name, and all the names in one line, as the
// command line lists them in its help and its messages.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <iterator>
#include <optional>
#include <type_traits>

// The row of rows whose name is name, in any case; none where no row has it.
template <typename Rows, typename Name>
auto namedIn(const Rows &rows, Name nameOf, QStringView name)
    -> std::optional<std::decay_t<decltype(*std::begin(rows))>>
{
    for (const auto &row : rows) {
        if (name.compare(nameOf(row), Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

// Each row's name, in the table's order, with separator between them.
template <typename Rows, typename Name>
QString joinedNames(const Rows &rows, Name name, QStringView separator)
{
    QStringList names;
    for (const auto &row : rows)
        names << name(row).toString();
    return names.join(separator);
}
