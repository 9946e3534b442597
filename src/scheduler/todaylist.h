#pragma once

#include "common/gridformat.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

class BellTable;
struct TodaySchedule;

// Today's list, the grid MSFlexGrid1 of the main window, as a model.
//
// Two views of the same cells: the grid's own numbering (row 0 is the header
// row, item i is on row i, rows() counts the header row too), which the bell
// logic uses, and a QAbstractTableModel whose row r is grid row r + 1 and whose
// horizontal header is grid row 0, which a QTableView shows as it is.
class TodayList final : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Columns = 7;
    static constexpr int StatusColumn = 0;
    // data(): true for a row the list shows in red: a failed play, or a file
    // or folder that is missing (until the row plays).
    static constexpr int AlertRole = Qt::UserRole + 1;

    // bells gives the display names of bell keys; it may be null (keys shown as stored).
    explicit TodayList(const BellTable *bells, QObject *parent = nullptr);

    static QString headerFormat();
    static QString marker() { return QStringLiteral(" ◆"); }   // the current item's status
    static QString played() { return QStringLiteral("已播"); } // an item that started
    static QString failed() { return QStringLiteral("失败"); } // heard not at all, or broke off
    QList<GridColumn> columns() const { return m_columns; }

    // Grid rows, the header row included.
    int rows() const { return int(m_rows.size()); }
    QString text(int row, int column) const;
    // text() as the grid shows it: the marks in the chosen language.
    QString shownText(int row, int column) const;
    QString status(int row) const { return text(row, StatusColumn); }
    // Rows outside 1 .. rows()-1 are left alone.
    void setStatus(int row, const QString &text);
    // The item's play made no sound or broke off: "失败", the row in red until
    // its status changes (a later play that succeeds marks it "已播" again).
    void markFailed(int row) { setStatus(row, failed()); }
    bool isFailed(int row) const { return status(row) == failed(); }

    // The first item row shown at the top of the grid (1 when not scrolled).
    int firstVisibleRow() const { return m_firstVisibleRow; }
    void setFirstVisibleRow(int row);
    // Scrolls so that row pos is the seventh visible row, or not at all near the top.
    void scrollToCurrent(int pos);

    // Item row whose file or folder does not exist: shown in red until it is
    // marked played (or the list is drawn anew).
    void markMissing(int row);
    bool isMissing(int row) const { return m_missingRows.contains(row); }

    // Clears the grid: header row and 14 empty rows, not scrolled.
    void reset();
    // Redraws the whole list from the schedule, the marker " ◆" on row Pos.
    void showtoday(const TodaySchedule &schedule);
    // A bell key's display name; any other text as it is.
    QString bellcaption(const QString &target) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // row is a grid row (item row); a view shows model row row - 1 at the top.
    void firstVisibleRowChanged(int row);

private:
    void clearGrid();
    void setRows(int count);
    void setCell(int row, int column, const QString &text);

    const BellTable *m_bells;
    QList<GridColumn> m_columns;
    QList<QStringList> m_rows; // m_rows[0] is the header row
    int m_firstVisibleRow = 1;
    QSet<int> m_missingRows; // grid rows
};
