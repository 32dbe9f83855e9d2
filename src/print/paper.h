// The sizes of paper a worksheet is laid out on.
#pragma once

#include <QPageSize>
#include <QStringView>

#include <array>
#include <optional>

// B5 and B4 are the Japanese (JIS) sizes that schools' copiers take.
enum class Paper { A4, B5, B4, A3 };

inline constexpr std::array Papers{Paper::A4, Paper::B5, Paper::B4, Paper::A3};

// "A4", "B5", "B4", "A3".
QStringView paperName(Paper paper);
// The paper of a name, whatever its case; none for another.
std::optional<Paper> paperOfName(QStringView name);
QPageSize pageSizeOf(Paper paper);
