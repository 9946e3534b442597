/*
 * Splits a header definition at each "|" and turns every part into a column with its text,
 * alignment and width.
 */
#include "gridformat.h"

namespace GridFormat {

namespace {

// Only the first character can be a sign, and it is removed before the width is counted: "^Name "
// gives "Name ", centred, 5 wide. Without a sign the column stays left-aligned.
GridColumn parseColumn(const QString &text)
{
    GridColumn column;
    QString header = text;
    if (!header.isEmpty()) {
        switch (header.front().unicode()) {
        case u'^':
            column.alignment = Qt::AlignHCenter;
            header.remove(0, 1);
            break;
        case u'<':
            column.alignment = Qt::AlignLeft;
            header.remove(0, 1);
            break;
        case u'>':
            column.alignment = Qt::AlignRight;
            header.remove(0, 1);
            break;
        default:
            break;
        }
    }
    column.header = header;
    column.widthChars = int(header.size());
    return column;
}

} // namespace

QList<GridColumn> parse(const QString &format)
{
    QList<GridColumn> columns;
    // Empty parts are kept: "a||b" gives three columns, the middle one 0 wide.
    for (const QString &part : format.split(QLatin1Char('|')))
        columns.append(parseColumn(part));
    return columns;
}

} // namespace GridFormat
