/*
 * Each question or change becomes one or a few bound SQL statements run through m_access, which
 * the calendar, period and subscription tables share. Reads hand a row reader such as readRecord
 * to readList, so the column order of a SELECT and the positions in its reader must agree. Changes
 * first ask canWrite(), and those that check or touch more than one thing open an SqlTransaction,
 * look for a conflict, write and commit last; an early return leaves without the commit. Plans are
 * tied to their records and periods by name alone, which is why renaming or deleting a plan has to
 * visit all three tables.
 */
#include "database.h"

#include "common/systemlog.h"
#include "querytext.h"
#include "sqlstatement.h"
#include "sqltransaction.h"

#include <QVariant>

using namespace QueryText;

namespace {

// Seconds of the day of an H:MM:SS text, so that 9:59:59 sorts before
// 10:00:00. CAST keeps the leading digits of each part.
QString secondsOfDay(const QString &column)
{
    // The cast makes instr and substr work on text whatever type the stored value has, since
    // SQLite columns do not force one.
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    // What follows the first colon: 9:05:30 gives 05:30, whose leading digits are the minutes.
    const QString afterHour = QStringLiteral("substr(%1, instr(%1, ':') + 1)").arg(text);
    // For 9:05:30 the sum is 9 * 3600 + 5 * 60 + 30 = 32730, while 10:00:00 gives 36000. The cast
    // of 05:30 stops at the colon and yields 5, so the minutes need no cut of their own.
    return QStringLiteral("(CAST(substr(%1, 1, instr(%1, ':') - 1) AS INTEGER) * 3600"
                          " + CAST(%2 AS INTEGER) * 60"
                          " + CAST(substr(%2, instr(%2, ':') + 1) AS INTEGER))")
        .arg(text, afterHour);
}

// The twelve columns shared by reading and writing. Their order is a contract: recordValues()
// binds in it, readRecord() reads positions 0 to 11 by it, and updateRecord() spells the same
// order out in its SET list. A column added here must be added in all of them.
const QString &recordColumns()
{
    static const QString columns =
        PlanColumn +
        QStringLiteral(", playtime, playname, endtime, volu, xq1, xq2, xq3, xq4, xq5, xq6, xq7");
    return columns;
}

// A missing text becomes a null QVariant that still has the type QString, which is bound as SQL
// NULL; an empty but present text stays an empty text.
QVariant textOrNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

// Twelve values in the order of recordColumns(), zones left out because the table may lack that
// column. Callers append zonesValue() themselves, directly after the flags.
QVariantList recordValues(const ScheduleRecord &record)
{
    QVariantList values = {record.plan, record.playtime, record.playname,
                           textOrNull(record.endtime), record.volu};
    for (const QString &flag : record.xq)
        values << flag;
    return values;
}

// The zones are stored NULL when the record rings in every zone.
QVariant zonesValue(const ScheduleRecord &record)
{
    return textOrNull(record.zones.isEmpty() ? std::nullopt : std::optional(record.zones));
}

// Expects the columns of selectedRecordColumns() followed by rowid: 0 to 11 are recordColumns(),
// 12 is zones or a NULL in its place, and 13 is the row id.
ScheduleRecord readRecord(const SqlStatement &query)
{
    ScheduleRecord record;
    record.plan = query.value(0).toString();
    record.playtime = query.value(1).toString();
    record.playname = query.value(2).toString();
    // Tested for NULL before conversion, because toString() would turn NULL into an empty text and
    // a record without an end time could no longer be told from one with an empty end time.
    const QVariant endtime = query.value(3);
    if (!endtime.isNull())
        record.endtime = endtime.toString();
    record.volu = query.value(4).toInt();
    // The flags xq1 to xq7 stand at positions 5 to 11, so xq[0] belongs to xq1.
    for (int i = 0; i < 7; ++i)
        record.xq[i] = query.value(5 + i).toString();
    // NULL reads as an empty text, the form zonesValue() stores as NULL again. Trimming makes a
    // text of blanks count as empty too, and so as every zone.
    record.zones = query.value(12).toString().trimmed();
    record.id = query.value(13).toLongLong();
    return record;
}

QString firstText(const SqlStatement &row)
{
    return row.value(0).toString();
}

// Reads by position: both holiday queries that use it must select honame, startdate, enddate in
// this order.
Holiday readHoliday(const SqlStatement &row)
{
    return Holiday{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

} // namespace

// Members are built in the order the class declares them, not the order written here. m_access has
// to stay declared before the tables that receive it, and m_calendar before m_subscribed.
Database::Database(const QString &path, Prompter *prompter, SystemLog *log)
    : m_access(path, prompter, log), m_calendar(m_access), m_periods(m_access),
      m_subscribed(m_access, m_calendar)
{}

Database::~Database() = default;

bool Database::open()
{
    // The mark left by an earlier busy read goes first; isBusy() also looks at it and would
    // otherwise mix the old read into the answer about this open.
    m_access.forgetReadBusy();
    DatabaseFile &file = m_access.file();
    const bool opened = file.open();
    // The report is looked at whatever open() returned, since a failed upgrade still leaves the
    // file open and usable and shows up only here.
    if (const QString report = file.upgradeReport(); m_access.log() && !report.isEmpty())
        m_access.log()->addLine(QStringLiteral("：") + report);
    return opened;
}

Database::Status Database::status() const
{
    return m_access.file().status();
}

QString Database::path() const
{
    return m_access.file().path();
}

QString Database::failureMessage() const
{
    return m_access.file().failureMessage();
}

QString Database::lastError() const
{
    return m_access.lastError();
}

// Two sources count: an open that met a locked file leaves the status Busy, while a read that met
// a lock after a good open leaves the status Ready and is remembered by m_access.
bool Database::isBusy() const
{
    return status() == Status::Busy || m_access.lastReadBusy();
}

bool Database::fileIsBusy() const
{
    return m_access.file().fileIsBusy();
}

void Database::importAccessFilesWith(const LegacyImport::Reader &reader)
{
    m_access.file().importAccessFilesWith(reader);
}

QString Database::importReport() const
{
    return m_access.file().importReport();
}

// Plans ---------------------------------------------------------------------

QStringList Database::planNames() const
{
    return m_access.readList<QString>(
        QStringLiteral("SELECT %1 FROM main ORDER BY rowid").arg(PlanColumn), {}, firstText);
}

// Done when no plan has the name yet (letters compared without regard to case),
// Taken when one has, Failed when the check itself failed.
Database::Result Database::planNameTaken(const QString &name)
{
    // Runs inside the caller's transaction, so the check and the write that relies on it belong to
    // the same unit of work.
    SqlStatement existing =
        m_access.run(QStringLiteral("SELECT 1 FROM main WHERE %1").arg(equals(PlanColumn)), {name});
    // Although this is only a SELECT, its failure is handled as a failed write, because the change
    // that asked for it cannot go on.
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    return existing.next() ? Result::Taken : Result::Done;
}

Database::Result Database::addPlan(const QString &name)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    if (const Result taken = planNameTaken(name); taken != Result::Done)
        return taken;
    SqlStatement insert =
        m_access.run(QStringLiteral("INSERT INTO main (%1) VALUES (?)").arg(PlanColumn), {name});
    if (!insert.ok())
        return m_access.writeFailed(insert.errorText());
    return m_access.commit(transaction);
}

// The plan row, its records and its periods change in one transaction. A failure or refusal at any
// step returns before the commit, so a plan never ends up under one name with its records under
// another.
Database::Result Database::renamePlan(const QString &oldName, const QString &newName)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    // The search does not leave out the plan being renamed, so abc to ABC finds itself and gives
    // Taken.
    if (const Result taken = planNameTaken(newName); taken != Result::Done)
        return taken;
    // UPDATE keeps the row (and its rowid), so the plan keeps its place.
    SqlStatement plan =
        m_access.run(QStringLiteral("UPDATE main SET %1 = ? WHERE rowid = "
                                    "(SELECT rowid FROM main WHERE %2 ORDER BY rowid LIMIT 1)")
                         .arg(PlanColumn, equals(PlanColumn)),
                     {newName, oldName});
    if (!plan.ok())
        return m_access.writeFailed(plan.errorText());
    // No plan row matched, so the function stops before records or periods that happen to carry
    // the old name are touched.
    if (plan.rowsAffected() == 0)
        return Result::NotFound;
    // Records refer to their plan by name, so every one of them is rewritten, unlike the plan row
    // above, where only the first match changes. The new name is bound first because SET comes
    // before WHERE.
    SqlStatement records = m_access.run(
        QStringLiteral("UPDATE list SET %1 = ? WHERE %2").arg(PlanColumn, equals(PlanColumn)),
        {newName, oldName});
    if (!records.ok())
        return m_access.writeFailed(records.errorText());
    if (!m_periods.renamePlan(oldName, newName))
        return Result::Failed;
    return m_access.commit(transaction);
}

// Unlike a rename, this does not stop when the plan row is missing: records and periods left under
// the name are deleted and committed all the same, and the answer is then NotFound.
Database::Result Database::deletePlan(const QString &name)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    SqlStatement records =
        m_access.run(QStringLiteral("DELETE FROM list WHERE %1").arg(equals(PlanColumn)), {name});
    if (!records.ok())
        return m_access.writeFailed(records.errorText());
    if (!m_periods.deletePlan(name))
        return Result::Failed;
    SqlStatement plan =
        m_access.run(QStringLiteral("DELETE FROM main WHERE %1").arg(equals(PlanColumn)), {name});
    if (!plan.ok())
        return m_access.writeFailed(plan.errorText());
    const bool found = plan.rowsAffected() > 0;
    const Result committed = m_access.commit(transaction);
    // A failed commit outranks a missing plan: NotFound is given only when the commit itself was
    // Done.
    return committed == Result::Done && !found ? Result::NotFound : committed;
}

// Schedule records ----------------------------------------------------------

// A file made by another tool may lack the zones column: its records ring
// in every zone, and they are stored without zones.
bool Database::hasZoneColumn() const
{
    if (!isReady())
        return false;
    // table_info gives one row for each column of the table, with the column's name at position 1.
    // The question is asked anew on each call, so the answer belongs to the file that is open now.
    SqlStatement columns = m_access.run(QStringLiteral("PRAGMA table_info(list)"), {});
    while (columns.ok() && columns.next()) {
        if (columns.value(1).toString() == QLatin1String("zones"))
            return true;
    }
    return false;
}

// The literal NULL fills the place of a missing zones column, which keeps rowid at position 13 for
// readRecord() in either case.
QString Database::selectedRecordColumns() const
{
    return recordColumns() +
           (hasZoneColumn() ? QStringLiteral(", zones") : QStringLiteral(", NULL"));
}

// Records whose times give the same number of seconds, such as 8:00:00 and 08:00:00, fall back to
// rowid and so keep their stored order.
QList<ScheduleRecord> Database::planRecords(const QString &plan) const
{
    return m_access.readList(
        QStringLiteral("SELECT %1, rowid FROM list WHERE %2 ORDER BY %3, rowid")
            .arg(selectedRecordColumns(), equals(PlanColumn), secondsOfDay("playtime")),
        {plan}, readRecord);
}

QList<ScheduleRecord> Database::weekdayRecords(const QString &plan, int weekday, bool *ok) const
{
    // Set before the range check, because a weekday outside 1 to 7 is answered with an empty list
    // that counts as a good read. After that, readList reports through the same pointer.
    if (ok)
        *ok = true;
    if (weekday < 1 || weekday > 7)
        return {};
    // A column name cannot be bound as a value, so the number goes into the query text; the range
    // check above limits it to xq1 to xq7.
    const QString dayColumn = QStringLiteral("xq%1").arg(weekday);
    return m_access.readList(
        QStringLiteral("SELECT %1, rowid FROM list WHERE %2 AND %3 ORDER BY %4, rowid")
            .arg(selectedRecordColumns(), equals(PlanColumn), equals(dayColumn),
                 secondsOfDay("playtime")),
        {plan, ScheduleRecord::yes()}, readRecord, ok);
}

// Done when no record of record.plan starts at record.playtime, Taken when
// one does, Failed when the check itself failed.
Database::Result Database::startTimeTaken(const ScheduleRecord &record)
{
    // The comparison is between texts, not times: 8:00:00 and 08:00:00 do not clash, though they
    // sort as the same moment.
    SqlStatement existing = m_access.run(QStringLiteral("SELECT 1 FROM list WHERE %1 AND %2")
                                             .arg(equals("playtime"), equals(PlanColumn)),
                                         {record.playtime, record.plan});
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    return existing.next() ? Result::Taken : Result::Done;
}

Database::Result Database::addRecord(const ScheduleRecord &record, qint64 *id)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    if (const Result taken = startTimeTaken(record); taken != Result::Done)
        return taken;
    // Asked once and kept, so that the column list, the placeholders and the bound values agree:
    // twelve of each without zones, thirteen with it.
    const bool zones = hasZoneColumn();
    QVariantList values = recordValues(record);
    if (zones)
        values << zonesValue(record);
    SqlStatement insert = m_access.run(
        QStringLiteral("INSERT INTO list (%1%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
            .arg(recordColumns(), zones ? QStringLiteral(", zones") : QString(),
                 zones ? QStringLiteral(", ?") : QString()),
        values);
    if (!insert.ok())
        return m_access.writeFailed(insert.errorText());
    // The row id is taken from the insert before the commit, but handed out only once the commit
    // is Done, so a caller never gets the id of a row that was not stored.
    const qint64 newId = insert.query().lastInsertId().toLongLong();
    const Result result = m_access.commit(transaction);
    if (id && result == Result::Done)
        *id = newId;
    return result;
}

// Rewrites the row the condition picks (its values follow the record's).
Database::Result Database::updateRecord(const QString &row, const QVariantList &rowValues,
                                        const ScheduleRecord &record)
{
    // row is SQL text that yields a rowid, either a plain placeholder or a subselect, and must
    // never hold user input. Its placeholders come after those of the SET list, hence rowValues
    // goes last: with zones, an edit by id binds 13 + 1 values and an edit by texts 13 + 3.
    const bool zones = hasZoneColumn();
    QVariantList values = recordValues(record);
    if (zones)
        values << zonesValue(record);
    SqlStatement update = m_access.run(
        QStringLiteral("UPDATE list SET %1 = ?, playtime = ?, playname = ?, endtime = ?, "
                       "volu = ?, xq1 = ?, xq2 = ?, xq3 = ?, xq4 = ?, xq5 = ?, xq6 = ?, "
                       "xq7 = ?%3 WHERE rowid = %2")
            .arg(PlanColumn, row, zones ? QStringLiteral(", zones = ?") : QString()),
        values + rowValues);
    if (!update.ok())
        return m_access.writeFailed(update.errorText());
    // SQLite counts a matched row even when its values stay the same, so zero means that the row
    // is not there, not that nothing differed.
    return update.rowsAffected() == 0 ? Result::NotFound : Result::Done;
}

Database::Result Database::editRecord(qint64 id, const ScheduleRecord &record)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    // Copied out of the inner block so that the SELECT on list is finished before the UPDATE of
    // the same table starts.
    QString storedPlaytime;
    {
        SqlStatement stored =
            m_access.run(QStringLiteral("SELECT playtime FROM list WHERE rowid = ?"), {id});
        if (!stored.ok())
            return m_access.writeFailed(stored.errorText());
        if (!stored.next())
            return Result::NotFound;
        storedPlaytime = stored.value(0).toString();
    }
    // With an unchanged time the check must be skipped: it would find the very row being edited
    // and refuse each change of name, volume or weekdays.
    if (record.playtime != storedPlaytime) {
        if (const Result taken = startTimeTaken(record); taken != Result::Done)
            return taken;
    }
    if (const Result updated = updateRecord(QStringLiteral("?"), {id}, record);
        updated != Result::Done)
        return updated;
    return m_access.commit(transaction);
}

// The old row is looked up under record.plan, so this form cannot move a record to another plan;
// the form that takes an id can.
Database::Result Database::editRecord(const QString &oldPlaytime, const QString &oldPlayname,
                                      const ScheduleRecord &record)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    if (record.playtime != oldPlaytime) {
        if (const Result taken = startTimeTaken(record); taken != Result::Done)
            return taken;
    }
    // LIMIT 1 picks the lowest rowid, so of several records with the same texts only one is
    // rewritten. The placeholders ask for plan, playtime, playname, the order of the values passed
    // below.
    const QString firstMatch =
        QStringLiteral("(SELECT rowid FROM list WHERE %1 AND %2 AND %3 ORDER BY rowid LIMIT 1)")
            .arg(equals(PlanColumn), equals("playtime"), equals("playname"));
    if (const Result updated =
            updateRecord(firstMatch, {record.plan, oldPlaytime, oldPlayname}, record);
        updated != Result::Done)
        return updated;
    return m_access.commit(transaction);
}

// A single statement is atomic by itself in SQLite, so no SqlTransaction is opened here or in the
// other one-statement deletes.
Database::Result Database::deleteRecord(qint64 id)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlStatement remove = m_access.run(QStringLiteral("DELETE FROM list WHERE rowid = ?"), {id});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

Database::Result Database::deleteRecord(const QString &plan, const QString &playtime,
                                        const QString &playname)
{
    if (!m_access.canWrite())
        return Result::Failed;
    // The subselect narrows the delete to one rowid; a plain WHERE on the texts would remove all
    // duplicates at once.
    SqlStatement remove =
        m_access.run(QStringLiteral("DELETE FROM list WHERE rowid = (SELECT rowid FROM list "
                                    "WHERE %1 AND %2 AND %3 ORDER BY rowid LIMIT 1)")
                         .arg(equals("playtime"), equals("playname"), equals(PlanColumn)),
                     {playtime, playname, plan});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

// Holidays ------------------------------------------------------------------

QList<Holiday> Database::holidaysByStartDate() const
{
    return m_access.readList(
        QStringLiteral("SELECT honame, startdate, enddate FROM holiday ORDER BY %1, rowid")
            .arg(monthDayOrder("startdate")),
        {}, readHoliday);
}

QList<Holiday> Database::holidaysInStoredOrder(bool *ok) const
{
    return m_access.readList(
        QStringLiteral("SELECT honame, startdate, enddate FROM holiday ORDER BY rowid"), {},
        readHoliday, ok);
}

QString Database::holidayCovering(const QDate &day, bool *ok) const
{
    // Where periods overlap, the one with the lowest rowid gives the name. A failed read yields an
    // empty list and so an empty text, the same as an ordinary day; only *ok tells the two apart.
    for (const Holiday &holiday : holidaysInStoredOrder(ok)) {
        if (holiday.covers(day))
            return holiday.honame;
    }
    return QString();
}

Database::Result Database::addHoliday(const Holiday &holiday, QString *takenBy)
{
    if (!m_access.canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    // Both ends must match for a clash: 10月1日 to 10月3日 may stand beside 10月1日 to 10月7日. With
    // several matches, the first in stored order supplies the name for takenBy.
    SqlStatement existing =
        m_access.run(QStringLiteral("SELECT honame FROM holiday WHERE %1 AND %2 ORDER BY rowid")
                         .arg(equals("startdate"), equals("enddate")),
                     {holiday.startdate, holiday.enddate});
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert = m_access.run(
        QStringLiteral("INSERT INTO holiday (honame, startdate, enddate) VALUES (?, ?, ?)"),
        {holiday.honame, holiday.startdate, holiday.enddate});
    if (!insert.ok())
        return m_access.writeFailed(insert.errorText());
    return m_access.commit(transaction);
}

Database::Result Database::deleteHoliday(const QString &startdate, const QString &enddate)
{
    if (!m_access.canWrite())
        return Result::Failed;
    // Should several periods share both dates, one call removes only the first stored of them, and
    // a further call the next.
    SqlStatement remove =
        m_access.run(QStringLiteral("DELETE FROM holiday WHERE rowid = (SELECT rowid FROM holiday "
                                    "WHERE %1 AND %2 ORDER BY rowid LIMIT 1)")
                         .arg(equals("startdate"), equals("enddate")),
                     {startdate, enddate});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}
