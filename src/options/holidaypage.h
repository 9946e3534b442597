#pragma once

#include "holidaylist.h"

#include <QDate>
#include <QGroupBox>
#include <QPointer>

class AddHoliday;
class CalendarPage;
class Database;
class QTableWidget;
class QTabWidget;
class YearGrid;

// The settings window's holiday page (Frame3): the grid of periods with
// "增  加" (the add dialog) and "删  除", and on a second tab the school
// calendar (CalendarPage). Changes are stored at once.
class HolidayPage final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HolidayPage)
public:
    explicit HolidayPage(const BellContext &context, QWidget *parent = nullptr);

    HolidayList &list() { return m_list; }
    QTableWidget *grid() const { return m_grid; }
    // The add dialog while it is open.
    AddHoliday *addDialog() const;

    // Refills the grid from data.dat.
    void viewholiday();
    // Command23: the add dialog, modal over the settings window.
    void openAddDialog();
    // Command24: deletes the period of the grid's current row.
    void deleteCurrent();
    // Shows the row that decides how date rings (a holiday, an exchanged day
    // or a plan by date) as the current row of its list; false when no row
    // decides it (the date's own weekday of the current plan).
    bool showDecidingRow(const QDate &date);

Q_SIGNALS:
    // The school calendar's subscription was stored anew.
    void subscriptionChanged();

private:
    void showRows();

    HolidayList m_list;
    QTableWidget *m_grid;
    QPointer<AddHoliday> m_addDialog;
    CalendarPage *m_calendar = nullptr;
    QTabWidget *m_tabs = nullptr;
    YearGrid *m_yearGrid = nullptr;
    QDate m_today;
    Database *m_database = nullptr;
};
