#pragma once

#include "databasefile.h"
#include "datedholiday.h"
#include "exchangedday.h"
#include "holiday.h"
#include "legacyimport.h"
#include "planperiod.h"
#include "schedulerecord.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class Prompter;
class SqlStatement;
class SqlTransaction;
class SystemLog;

// data.dat: the plans (table main), their schedule records (list) and the
// holiday periods (holiday). One function per question the program asks of
// them, every value bound, never spliced into the query text.
//
// Text equality ignores the case of the Latin letters A-Z only (no trimming,
// no width folding). Plans and holidays without another order come back in
// stored order: the order they were added in, a renamed plan keeping its place.
//
// Every function finishes its statements before it returns: results are
// copied out, so no row set stays open while a caller shows a message box,
// and any other operation (the midnight rebuild) may run at any time.
// Changes that touch several rows are one transaction.
//
// Use one Database for the whole program (BellContext::database), on the
// user-interface thread. The connection stays open while it lives; SQLite
// locks the file only for the moment of a statement, in rollback-journal
// mode, so data.dat stays one file that can be copied whenever no write runs.
class Database final
{
public:
    // Closed (open() not called yet), Ready (reads and writes work), Busy
    // (another program holds the file just now; open() again later) or
    // Unusable (the file cannot be used; it is left untouched).
    using Status = DatabaseFile::Status;

    // The outcome of a change.
    enum class Result {
        Done,
        Taken,    // refused: the name, start time or pair of days is in use
        NotFound, // the row to change or delete is not there
        Failed,   // not stored; the operator has been told
    };

    // prompter shows the operator why data.dat cannot be used or a change was
    // not stored; log receives a line when a read fails. Both may be null.
    explicit Database(const QString &path, Prompter *prompter = nullptr, SystemLog *log = nullptr);
    ~Database();
    Q_DISABLE_COPY_MOVE(Database)

    // Opens data.dat: creates it with the three tables when it is missing (or
    // 0 bytes, or a database without tables), upgrades an older schema, and
    // uses a file made by another tool with our tables as it is. A file that
    // is not a database we can use is never written; the operator is shown
    // failureMessage() once and every read then gives nothing.
    // A file held (locked) by another program is not damaged: the status is
    // Busy, nothing is shown (failureMessage() says the file is in use), and
    // open() may be called again once fileIsBusy() is false.
    bool open();
    Status status() const;
    bool isReady() const { return status() == Status::Ready; }
    QString path() const;
    QString failureMessage() const;
    QString lastError() const { return m_lastError; }
    // True when the last open or read failed only because another program
    // holds the file: the same read may work a few seconds later.
    bool isBusy() const;
    // Asks the file, without waiting, whether another program holds it now.
    bool fileIsBusy() const;

    // From now on open() first imports a data.dat that is an Access file of
    // the Windows version, read through reader (see LegacyImport): imported,
    // the operator is shown what came over; not imported, the file is left
    // as it was and failureMessage() tells why.
    void importAccessFilesWith(const LegacyImport::Reader &reader);
    // What the last open() did with an Access file, for the log (one line);
    // empty when data.dat was none.
    QString importReport() const;

    // Plans -------------------------------------------------------------

    // Every plan name, in stored order (the plan list shows the first 26).
    QStringList planNames() const;
    // Adds a plan unless one with an equal name exists (Taken).
    Result addPlan(const QString &name);
    // Taken when a plan named newName exists, even the plan itself (abc to
    // ABC); otherwise the plan and all its records take the new name, or
    // nothing changes. NotFound when no plan has the old name.
    Result renamePlan(const QString &oldName, const QString &newName);
    // Periods that name the plan take the new name in the same transaction.
    // Deletes the plan, all its records and the periods that name it, or nothing.
    Result deletePlan(const QString &name);

    // Schedule records ---------------------------------------------------

    // Every record of the plan, in time order of playtime (9:59:59 before 10:00:00).
    QList<ScheduleRecord> planRecords(const QString &plan) const;
    // The records of the plan that play on weekday (1 = Sunday .. 7 = Saturday),
    // in time order of playtime. *ok, when given, is false when the file could
    // not be read (the empty answer is then not the file's).
    QList<ScheduleRecord> weekdayRecords(const QString &plan, int weekday,
                                         bool *ok = nullptr) const;
    // Adds record to record.plan unless the plan has a record with the same
    // playtime text (Taken).
    Result addRecord(const ScheduleRecord &record);
    // Rewrites the first record of record.plan found by its old playtime and
    // playname; it keeps its stored place. When the playtime text changes, a
    // record of the plan at the new time refuses the edit (Taken).
    Result editRecord(const QString &oldPlaytime, const QString &oldPlayname,
                      const ScheduleRecord &record);
    // Deletes the first record of the plan with this playtime and playname.
    Result deleteRecord(const QString &plan, const QString &playtime, const QString &playname);

    // Holidays -----------------------------------------------------------

    // Every period ordered by its first day (month, then day; 2月1日 before
    // 10月1日); periods with the same first day in stored order.
    QList<Holiday> holidaysByStartDate() const;
    // Every period in stored order.
    QList<Holiday> holidaysInStoredOrder(bool *ok = nullptr) const;
    // The name of the first period in stored order that covers day (both ends
    // taken as days of day's year), or an empty text. *ok as for weekdayRecords.
    QString holidayCovering(const QDate &day, bool *ok = nullptr) const;
    // Adds the period unless one with the same first and last day exists
    // (Taken; *takenBy then receives that period's name).
    Result addHoliday(const Holiday &holiday, QString *takenBy = nullptr);
    // Deletes the first period with this first and last day.
    Result deleteHoliday(const QString &startdate, const QString &enddate);

    // School calendar ----------------------------------------------------
    // Holiday periods of one year and exchanged working days, in tables of
    // their own beside `holiday`, which keeps its form and order. A file
    // made by another tool may have no calendar: it then reads as empty, and
    // a change is refused with a message.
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

    // Plans by date -------------------------------------------------------
    // Periods naming the plan that rings in them. A file made by another
    // tool may have none: it then reads as empty, and a change is refused
    // with a message.
    // Every period: the dated ones by first day, then the recurring ones by
    // first day, each in stored order among equals.
    QList<PlanPeriod> planPeriods(bool *ok = nullptr) const;
    // Adds the period unless one with the same year, first and last day
    // exists (Taken; *takenBy then receives the plan it names).
    Result addPlanPeriod(const PlanPeriod &period, QString *takenBy = nullptr);
    // Deletes the first period with this year, first and last day.
    Result deletePlanPeriod(const PlanPeriod &period);
    // How many periods name the plan.
    int planPeriodCount(const QString &plan) const;

private:
    // The subscribed calendar's refresh runs in the calendar's transactions.
    friend class SubscribedDays;

    SqlStatement run(const QString &sql, const QVariantList &values) const;
    template<typename Item>
    QList<Item> readList(const QString &sql, const QVariantList &values,
                         Item (*readRow)(const SqlStatement &), bool *ok = nullptr) const;

    bool canWrite();
    Result writeFailed(const QString &error);
    Result planNameTaken(const QString &name);
    Result commit(SqlTransaction &transaction);
    void readFailed(const QString &error, bool busy) const;
    bool readEnded(const SqlStatement &select, bool *ok) const;

    bool canWriteCalendar();
    Result insertDatedHoliday(const DatedHoliday &holiday, QString *takenBy);
    Result insertExchangedDay(const ExchangedDay &day, int *takenBy);
    Result addToCalendar(const std::function<Result()> &insert);
    Result addCalendarRows(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                           QList<DatedHoliday> *newHolidays, QList<ExchangedDay> *newDays);
    Result recordImport(const QString &file, const QDate &date, const QList<DatedHoliday> &holidays,
                        const QList<ExchangedDay> &days);
    bool hasImportRecord() const;
    bool hasPlanPeriods(bool *ok = nullptr) const;
    bool renamePlanPeriods(const QString &oldName, const QString &newName);
    bool deletePlanPeriods(const QString &name);

    std::unique_ptr<DatabaseFile> m_file;
    Prompter *m_prompter;
    SystemLog *m_log;
    mutable QString m_lastError;
    mutable bool m_lastReadBusy = false;
};
