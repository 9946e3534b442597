/*
 * Serves today's schedule as a table model over a grid of strings, in which row 0 holds the header
 * and the items start at row 1. Model rows are therefore one lower than grid rows; the methods
 * that take a plain row number mean grid rows, and data() converts. showtoday() rebuilds the grid,
 * while setStatus() and markMissing() alter single rows afterwards. The scroll position is kept
 * apart from the cells and announced by its own signal.
 */
#include "todaylist.h"

#include "playback/belltable.h"
#include "scheduler/todayschedule.h"

namespace {

constexpr int EmptyRowsAtReset = 14;
constexpr int EmptyRowsBelowItems = 6;
constexpr int MarkerViewRow = 7; // the current row is the seventh visible row

} // namespace

TodayList::TodayList(const BellTable *bells, QObject *parent)
    : QAbstractTableModel(parent), m_bells(bells), m_columns(GridFormat::parse(headerFormat()))
{
    // Needs m_columns already parsed, since the header row is built from it.
    reset();
}

// The blanks of each header text give its column's width, in every language.
QString TodayList::headerFormat()
{
    return tr("^状态|^No|^ 播放时间 |^         播放音乐        |^ 结束时间 |^音量 |       ");
}

QString TodayList::text(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= Columns)
        return {};
    return m_rows.at(row).at(column);
}

void TodayList::setStatus(int row, const QString &text)
{
    // Row 0 is refused because it is the header, although text() may read it.
    if (row < 1 || row >= rows())
        return;
    // The played mark also takes back an earlier missing mark, as the item did play after all;
    // other texts leave that mark in place.
    setCell(row, StatusColumn, text);
    // The whole row: a failed row is red.
    if (text == played())
        m_missingRows.remove(row);
    // Grid row 3 is model row 2, hence the subtraction.
    Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, Columns - 1),
                       {Qt::DisplayRole, AlertRole});
}

void TodayList::markMissing(int row)
{
    // A row already marked returns early, so the views get no needless change signal.
    if (row < 1 || row >= rows() || m_missingRows.contains(row))
        return;
    m_missingRows.insert(row);
    Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, Columns - 1), {AlertRole});
}

void TodayList::setFirstVisibleRow(int row)
{
    if (row == m_firstVisibleRow)
        return;
    m_firstVisibleRow = row;
    Q_EMIT firstVisibleRowChanged(row);
}

void TodayList::scrollToCurrent(int pos)
{
    // Position 10 gives 10 - 6 = 4 as first row, which makes row 10 the seventh visible one. Up to
    // position 7 the list stays at the top.
    setFirstVisibleRow(pos >= MarkerViewRow ? pos - (MarkerViewRow - 1) : 1);
}

void TodayList::reset()
{
    beginResetModel();
    clearGrid();
    endResetModel();
    // Sent after the reset has ended, so that a view reacting to it finds a consistent model.
    setFirstVisibleRow(1);
}

void TodayList::showtoday(const TodaySchedule &schedule)
{
    beginResetModel();
    clearGrid();
    for (int i = 1; i <= schedule.Count; ++i) {
        const TodayItem &item = schedule.Items[i];
        // Makes room for the header, the items so far and six empty rows. This may also shorten
        // the 15 rows clearGrid() leaves: three items end with 3 + 1 + 6 = 10. Without items the
        // 15 rows stay.
        setRows(i + 1 + EmptyRowsBelowItems);
        setCell(i, 1, QString::number(i));
        setCell(i, 2, item.StartTime);
        setCell(i, 3, bellcaption(item.Target));
        if (!item.StopTime.isEmpty())
            setCell(i, 4, item.StopTime);
        setCell(i, 5, QString::number(item.Volume));
    }
    // Checked against the rows, not Count, so a position just past the last item still gets its
    // marker, in an empty row.
    if (schedule.Count > 0 && schedule.Pos >= 1 && schedule.Pos < rows())
        setCell(schedule.Pos, StatusColumn, marker());
    endResetModel();
    if (schedule.Count > 0)
        scrollToCurrent(schedule.Pos);
}

QString TodayList::bellcaption(const QString &target) const
{
    const int number = BellTable::number(target);
    // Without a bell table, or for a target that is not a bell, the target itself is the caption.
    if (!m_bells || number == 0)
        return target;
    return m_bells->name(number);
}

// The marks are kept in Chinese, as the bell logic compares them; the grid
// shows them in the chosen language.
QString TodayList::shownText(int row, int column) const
{
    const QString cell = text(row, column);
    // Only the status marks are translated; other cells are shown as stored.
    if (column != StatusColumn)
        return cell;
    if (cell == played())
        return tr("已播");
    if (cell == failed())
        return tr("失败");
    return cell;
}

int TodayList::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, hence 0 for a valid parent. The header row is not counted.
    return parent.isValid() ? 0 : rows() - 1;
}

int TodayList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TodayList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return shownText(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    if (role == AlertRole)
        return isFailed(index.row() + 1) || isMissing(index.row() + 1);
    return {};
}

QVariant TodayList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).alignment | Qt::AlignVCenter);
    return {};
}

void TodayList::clearGrid()
{
    QStringList header;
    for (const GridColumn &column : std::as_const(m_columns))
        header.append(column.header);
    // Replaces the whole grid, so the rows setRows() then appends are blank and no old text
    // remains.
    m_rows = {header};
    m_missingRows.clear();
    setRows(1 + EmptyRowsAtReset);
}

void TodayList::setRows(int count)
{
    // Cuts from the bottom, so the header survives as long as count is at least 1.
    while (rows() > count)
        m_rows.removeLast();
    while (rows() < count)
        m_rows.append(QStringList(Columns, QString()));
}

void TodayList::setCell(int row, int column, const QString &text)
{
    // There is no range check: the row must exist already, which showtoday() ensures through
    // setRows() and its test of Pos, and setStatus() by its own test.
    m_rows[row][column] = text;
}
