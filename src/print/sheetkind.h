// The question kinds a worksheet can be made of, by the names the command line takes.
#pragma once

#include <QStringView>

#include <span>

struct SheetKind {
    QStringView name;     // as typed after --worksheet
    QStringView japanese; // as the window's panels name it: 比例・比例定数
    int option;           // the Option1 button that runs it
};

// The kinds in the order of the window's panels: 比例, 反比例, 比例と反比例.
std::span<const SheetKind> SheetKinds();
// The kind of a name, or of an option button; none for another.
const SheetKind *FindSheetKind(QStringView name);
const SheetKind *SheetKindOfOption(int option);
