#pragma once

#include "scheduler/schoolcalendar.h"

#include <QDate>
#include <QTableWidget>

// The school year at a glance, read only: one row per month from September
// to August, one column per day of the month. Working days, holidays and
// exchanged working days each have their colour, a weekend day none; today
// is marked; each day's tool tip says how it rings and why.
class YearGrid final : public QTableWidget
{
    Q_OBJECT
public:
    enum class Day { Weekend, Working, Holiday, Exchanged };

    explicit YearGrid(QWidget *parent = nullptr);

    // Shows the school year that holds today (from 1 September).
    void show(const SchoolCalendar &calendar, const QDate &today);

    static Day kindOf(const DayRun &run, const QDate &date);
    static QColor colourOf(Day day);
    // The first day of the school year that holds date.
    static QDate schoolYearStart(const QDate &date);
    // The cell of date in the grid shown from first (row: month, column: day).
    static QPair<int, int> cellOf(const QDate &first, const QDate &date);
};
