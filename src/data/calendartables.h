#pragma once

#include "dataresult.h"
#include "datedholiday.h"
#include "exchangedday.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TableAccess;

// The school calendar in data.dat: holiday periods of one year (table
// datedholiday) and exchanged working days (workday), in tables of their own
// beside `holiday`, which keeps its form and order, and the record of the
// calendar files imported into them. A file made by another tool may have no
// calendar: it then reads as empty, and a change is refused with a message.
// Reached through Database::calendar(); the same rules as Database's hold
// (values bound, results copied out, one transaction per change).
class CalendarTables final
{
public:
    using Result = DataResult;

    explicit CalendarTables(TableAccess &access);

    bool hasCalendar(bool *ok = nullptr) const;
    // Every dated period ordered by its first day (year, month, day), then
    // in stored order.
    QList<DatedHoliday> datedHolidays(bool *ok = nullptr) const;
    // Adds the period unless one of the same year, first and last day exists
    // (Taken; *takenBy then receives its name).
    Result addDatedHoliday(const DatedHoliday &holiday, QString *takenBy = nullptr);
    Result deleteDatedHoliday(int year, const QString &startdate, const QString &enddate);
    // Every exchanged day ordered by date.
    QList<ExchangedDay> exchangedDays(bool *ok = nullptr) const;
    // Adds the day unless the date is already an exchanged day (Taken;
    // *takenBy then receives the weekday it follows).
    Result addExchangedDay(const ExchangedDay &day, int *takenBy = nullptr);
    Result deleteExchangedDay(const QDate &date);
    // Adds all of them in one transaction, passing over each one already
    // stored (the same period, or an exchanged day on the same date);
    // *added receives how many were new. Nothing is stored on failure.
    Result addCalendar(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                       int *added = nullptr);

    // Calendar imports ----------------------------------------------------
    // One import of a calendar file: what it added, and only that, can be
    // taken back.
    struct CalendarImport
    {
        int id = 0;
        QString file;
        QString date;  // "2026-09-01"
        QString added; // "节假日 7 项，调休日 4 项"
    };
    // addCalendar, recorded as one import of file on date (in the same
    // transaction) when anything was new.
    Result importCalendar(const QString &file, const QDate &date,
                          const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                          int *added = nullptr);
    // Every recorded import, the latest first; empty for a file without the
    // record (made by another tool).
    QList<CalendarImport> calendarImports(bool *ok = nullptr) const;
    // Removes the periods and exchanged days import id added, and its record,
    // in one transaction; NotFound when there is no such import.
    Result undoCalendarImport(int id);
    // What recorded imports added and still stand: "h:<year>|<first>|<last>"
    // for a holiday period, "w:<date>" for an exchanged day.
    QSet<QString> importedCalendarKeys(bool *ok = nullptr) const;
    static QString importedKey(const DatedHoliday &holiday);
    static QString importedKey(const ExchangedDay &day);

private:
    // A subscription's refresh stores its days as this table does.
    friend class SubscribedDays;

    bool canWriteCalendar();
    Result insertDatedHoliday(const DatedHoliday &holiday, QString *takenBy);
    Result insertExchangedDay(const ExchangedDay &day, int *takenBy);
    Result addToCalendar(const std::function<Result()> &insert);
    Result addCalendarRows(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                           QList<DatedHoliday> *newHolidays, QList<ExchangedDay> *newDays);
    Result recordImport(const QString &file, const QDate &date, const QList<DatedHoliday> &holidays,
                        const QList<ExchangedDay> &days);
    bool hasImportRecord() const;

    TableAccess &m_access;
};
