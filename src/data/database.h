#pragma once

#include "calendartables.h"
#include "databasefile.h"
#include "dataresult.h"
#include "holiday.h"
#include "legacyimport.h"
#include "planperiodtable.h"
#include "schedulerecord.h"
#include "subscribeddays.h"
#include "tableaccess.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Prompter;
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
    using Result = DataResult;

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
    QString lastError() const;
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
    // playtime text (Taken). *id, when given, receives the new row's id.
    Result addRecord(const ScheduleRecord &record, qint64 *id = nullptr);
    // Rewrites the record in row id (ScheduleRecord::id); it keeps its stored
    // place. When the playtime text changes, a record of the plan at the new
    // time refuses the edit (Taken). NotFound when the row is gone.
    Result editRecord(qint64 id, const ScheduleRecord &record);
    // Deletes the record in row id.
    Result deleteRecord(qint64 id);
    // The same, for a caller that knows a record only by its texts: the first
    // record of the plan (record.plan for an edit) with this playtime and
    // playname, in stored order.
    Result editRecord(const QString &oldPlaytime, const QString &oldPlayname,
                      const ScheduleRecord &record);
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

    // The school calendar and the plans by date, on the same file.
    CalendarTables &calendar() { return m_calendar; }
    const CalendarTables &calendar() const { return m_calendar; }
    PlanPeriodTable &periods() { return m_periods; }
    const PlanPeriodTable &periods() const { return m_periods; }
    // The days a subscribed calendar placed in the school calendar.
    SubscribedDays &subscribedDays() { return m_subscribed; }
    const SubscribedDays &subscribedDays() const { return m_subscribed; }

private:
    bool hasZoneColumn() const;
    QString selectedRecordColumns() const;
    Result planNameTaken(const QString &name);
    Result startTimeTaken(const ScheduleRecord &record);
    Result updateRecord(const QString &row, const QVariantList &rowValues,
                        const ScheduleRecord &record);

    TableAccess m_access;
    CalendarTables m_calendar;
    PlanPeriodTable m_periods;
    SubscribedDays m_subscribed;
};
