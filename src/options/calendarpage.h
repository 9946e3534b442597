#pragma once

#include "data/calendarfile.h"
#include "data/database.h"
#include "data/datedholiday.h"
#include "data/exchangedday.h"
#include "scheduler/schoolcalendar.h"

#include <QDate>
#include <QWidget>

class CalendarEditor;
class IniFile;
class Prompter;
class SystemLog;
class QPushButton;
class QTableWidget;

// The school calendar's part of the holiday page: the holiday periods of one
// year, the exchanged working days and the plans by date, each list with its
// add and delete buttons, and "导入..." for a calendar file. Made to sit on the holiday page
// below the recurring periods; the page's OK rebuilds today's schedule.
class CalendarPage final : public QWidget
{
    Q_OBJECT
public:
    CalendarPage(Database &database, Prompter &prompter, const QDate &today,
                 QWidget *parent = nullptr);
    ~CalendarPage() override;

    // The calendar's changes are logged there; may be null.
    void setLog(SystemLog *log);
    // bell.ini, where "订阅..." keeps the subscription; without it the
    // button is disabled.
    void setSettings(IniFile *settings);

    // Refills the lists from data.dat.
    void reload();
    // Makes the row that decided run the current row of its list: the
    // holiday of one year, else the exchanged day, else the plan by date.
    bool showDecidingRow(const DayRun &run);

Q_SIGNALS:
    // A file chosen with "导入..." was read, previewed and (if accepted) stored.
    void importDone();
    // "订阅..." stored a new or ended subscription.
    void subscriptionChanged();

private:
    void addHoliday();
    void deleteHoliday();
    void addExchangedDay();
    void deleteExchangedDay();
    void importFile();
    void undoImport();
    void subscribe();
    void addPlanPeriod();
    void deletePlanPeriod();
    void previewImport(const QString &path, const CalendarFile::Contents &read);

    Database &m_database;
    Prompter &m_prompter;
    CalendarEditor *m_editor;
    QDate m_today;
    QTableWidget *m_holidays;
    QTableWidget *m_workdays;
    QList<DatedHoliday> m_shownHolidays;
    QList<ExchangedDay> m_shownWorkdays;
    QTableWidget *m_planPeriods;
    QList<PlanPeriod> m_shownPlanPeriods;
    QTableWidget *m_imports;
    QList<CalendarTables::CalendarImport> m_shownImports;
    bool m_importing = false;
    IniFile *m_settings = nullptr;
    QPushButton *m_subscribe = nullptr;
};
