#pragma once

#include <QList>
#include <QString>
#include <Qt>

// A grid's header definition as the bell program writes it: columns separated
// by "|", each header text optionally led by "^" (centred), "<" (left) or ">"
// (right). The header text with its blanks gives the column's width.
struct GridColumn
{
    QString header;                          // the text shown, without the alignment sign
    Qt::Alignment alignment = Qt::AlignLeft; // of the column's cells and header
    int widthChars = 0;                      // characters in header
};

namespace GridFormat {

QList<GridColumn> parse(const QString &format);

} // namespace GridFormat
