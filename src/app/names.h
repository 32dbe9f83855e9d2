// The names of a table's rows, in one line, as the command line lists them in its help and its
// messages.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Each row's name, in the table's order, with separator between them.
template <typename Rows, typename Name>
QString joinedNames(const Rows &rows, Name name, QStringView separator)
{
    QStringList names;
    for (const auto &row : rows)
        names << name(row).toString();
    return names.join(separator);
}
