#pragma once

#include <QString>

// Pieces of query text the tables of data.dat share.
namespace QueryText {

// The plan's name column, quoted.
inline const QString PlanColumn = QStringLiteral("\"计划名\"");

// Text equality as the program means it: the stored value taken as text
// (whatever the column was declared as), Latin letters without case.
inline QString equals(const QString &column)
{
    return QStringLiteral("CAST(%1 AS TEXT) = ? COLLATE NOCASE").arg(column);
}

// Month and day of a "10月1日" text, so that 2月1日 sorts before 10月1日.
inline QString monthDayOrder(const QString &column)
{
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    return QStringLiteral("CAST(substr(%1, 1, instr(%1, '月') - 1) AS INTEGER), "
                          "CAST(substr(%1, instr(%1, '月') + 1) AS INTEGER)")
        .arg(text);
}

} // namespace QueryText
