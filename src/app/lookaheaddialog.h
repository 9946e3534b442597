#pragma once

#include <QDate>
#include <QDialog>

class BellTable;
class Database;
class QAction;
class QDateEdit;
class QLabel;
class QTableWidget;

// The look ahead beside today's list: a date chooser ("明日", "下周一" or any
// date) and what the current plan will ring that day and why (a holiday, an
// exchanged working day, or the plan's weekday). It only reads data.dat;
// today's schedule is never touched.
class LookAheadDialog final : public QDialog
{
    Q_OBJECT
public:
    // bells names the bells of the list (bell1 shows as its name); may be null.
    LookAheadDialog(const Database &database, const QString &plan, const QDate &today,
                    QWidget *parent = nullptr, const BellTable *bells = nullptr);

    void showDate(const QDate &date);
    // A school with zones sees which zones each item rings in, in a fourth column.
    void showZones(bool shown);
    QDate shownDate() const;
    // The right-click menu's entry: enabled when a row of the school
    // calendar decides the date shown.
    QAction *decidingRowAction() const { return m_decidingRow; }

Q_SIGNALS:
    // The operator asked for the row that decides date (right click,
    // "转到决定这一天的设置").
    void decidingRowRequested(const QDate &date);

private:
    void fill(const QDate &date);
    void showMenu(const QPoint &at);

    const Database &m_database;
    const BellTable *m_bells;
    QString m_plan;
    QDate m_today;
    QDateEdit *m_date;
    QLabel *m_reason;
    QTableWidget *m_list;
    QAction *m_decidingRow;
    bool m_showsZones = false;
};
