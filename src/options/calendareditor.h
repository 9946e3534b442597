#pragma once

#include "data/calendarfile.h"
#include "data/database.h"
#include "data/datedholiday.h"
#include "data/exchangedday.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class Prompter;
class SystemLog;

// What the holiday page's calendar parts do, without a screen: adding and
// deleting holiday periods of one year and exchanged working days, with the
// checks and messages of the holiday dialog, and importing a calendar file.
// Every message goes through the prompter; nothing here rebuilds today's
// schedule (the settings window's OK does).
class CalendarEditor final
{
    Q_DECLARE_TR_FUNCTIONS(CalendarEditor)

public:
    CalendarEditor(Database &database, Prompter &prompter);

    // Each stored change gets a line there ("设置" or "导入"); may be null.
    void setLog(SystemLog *log) { m_log = log; }

    // The add dialog with a year box: checks in this order and stops at the
    // first message. The last day may lie in the next year (a period across
    // New Year); true when the period was stored.
    bool addDatedHoliday(const QString &name, int year, int firstMonth, int firstDay, int lastMonth,
                         int lastDay);
    // Asks "是否真的删除" + name + "吗?", then deletes; true when deleted.
    bool deleteDatedHoliday(const DatedHoliday &holiday);

    // An exchanged day following weekday (1 = Sunday .. 7 = Saturday).
    bool addExchangedDay(const QDate &date, int weekday);
    bool deleteExchangedDay(const ExchangedDay &day);

    // A period naming the plan that rings in it; year 0: every year. The last
    // day may lie in the next year. True when stored.
    bool addPlanPeriod(const QString &plan, int year, int firstMonth, int firstDay, int lastMonth,
                       int lastDay);
    // Asks, then deletes; true when deleted.
    bool deletePlanPeriod(const PlanPeriod &period);

    // "导入...": the file chosen, read; a refused file is reported and gives
    // none. An empty path (the dialog cancelled) gives none without a message.
    std::optional<CalendarFile::Contents> readImport(const QString &path);
    // The same for a file read elsewhere (on a worker).
    std::optional<CalendarFile::Contents> checkImport(const QString &path,
                                                      const CalendarFile::Contents &contents);
    // Stores what the preview kept ticked, all or nothing, and reports how
    // many entries were new; true when stored.
    // With a file, the import is recorded as one unit that can be taken back.
    bool storeImport(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                     const QString &file = QString(), const QDate &date = QDate());
    // "撤销导入": asks, then removes what that import added and nothing else.
    bool undoImport(const CalendarTables::CalendarImport &import);

    // The weekday a working day of a file follows when the file names none:
    // the one the operator chose last (the latest exchanged day stored),
    // else Monday; with the reason the preview shows.
    int defaultWeekday() const;
    QString defaultWeekdayReason() const;

    static QString importTitle() { return tr("导入日历文件"); }
    static QString importFilter() { return tr("iCalendar 日历文件(*.ics)|*.ics"); }
    static constexpr int MaxNameLength = 8;

private:
    void logChange(const QString &who, const QString &what);

    Database &m_database;
    Prompter &m_prompter;
    SystemLog *m_log = nullptr;
};
