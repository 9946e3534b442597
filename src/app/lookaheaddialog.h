#pragma once

#include <QDate>
#include <QDialog>

class BellTable;
class Database;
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

private:
    void fill(const QDate &date);

    const Database &m_database;
    const BellTable *m_bells;
    QString m_plan;
    QDate m_today;
    QDateEdit *m_date;
    QLabel *m_reason;
    QTableWidget *m_list;
};
