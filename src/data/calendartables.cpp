/*
 * Stores the school calendar's periods and exchanged days through the shared table access, and
 * keeps a record of what each file import really added. Changes first check that the calendar can
 * be written; additions and undoing then work inside one transaction, where the insert helpers
 * look for an equal row before storing. An import collects the rows that were new and records just
 * those, which is what undoing later reads back to find the rows to delete. Reads treat a missing
 * calendar or a missing import record as empty, not as an error.
 */
#include "calendartables.h"

#include "querytext.h"
#include "sqlstatement.h"
#include "sqltransaction.h"
#include "tableaccess.h"

#include <QCoreApplication>

using namespace QueryText;

namespace {

// The columns are taken by position, so the SELECT in datedHolidays must keep the order name,
// year, first day, last day.
DatedHoliday readDatedHoliday(const SqlStatement &row)
{
    return DatedHoliday{row.value(0).toString(), row.value(1).toInt(), row.value(2).toString(),
                        row.value(3).toString()};
}

ExchangedDay readExchangedDay(const SqlStatement &row)
{
    return ExchangedDay{ExchangedDay::dateFrom(row.value(0).toString()), row.value(1).toInt()};
}

} // namespace

CalendarTables::CalendarTables(TableAccess &access) : m_access(access) {}

// Both tables must exist; a file with only one of them counts as having no calendar.
bool CalendarTables::hasCalendar(bool *ok) const
{
    return m_access.hasTables({QStringLiteral("datedholiday"), QStringLiteral("workday")}, ok);
}

bool CalendarTables::canWriteCalendar()
{
    // Checked first, so that the message about a file from another tool appears only when the file
    // could be written but lacks the tables.
    if (!m_access.canWrite())
        return false;
    if (hasCalendar())
        return true;
    m_access.writeFailed(
        QCoreApplication::translate("Database", "它由其他工具创建，没有校历数据表"));
    return false;
}

QList<DatedHoliday> CalendarTables::datedHolidays(bool *ok) const
{
    // Starts as false, so a failed look-up of the tables is reported as a failed read and not
    // taken for an empty calendar.
    bool asked = false;
    if (!hasCalendar(&asked)) {
        if (ok)
            *ok = asked; // a file without the calendar's tables has an empty calendar
        return {};
    }
    return m_access.readList(
        QStringLiteral("SELECT honame, hoyear, startdate, enddate FROM datedholiday "
                       "ORDER BY CAST(hoyear AS INTEGER), %1, rowid")
            .arg(monthDayOrder("startdate")),
        {}, readDatedHoliday, ok);
}

// Opens no transaction: the caller holds one, so that the look-up and the insert belong together.
// The name is not compared, so a period with the same year and days under another name is Taken.
CalendarTables::Result CalendarTables::insertDatedHoliday(const DatedHoliday &holiday,
                                                          QString *takenBy)
{
    SqlStatement existing =
        m_access.run(QStringLiteral("SELECT honame FROM datedholiday WHERE CAST(hoyear AS INTEGER) "
                                    "= ? AND %1 AND %2 ORDER BY rowid")
                         .arg(equals("startdate"), equals("enddate")),
                     {holiday.year, holiday.startdate, holiday.enddate});
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    // Where several stored rows match, the name reported is that of the lowest rowid.
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert =
        m_access.run(QStringLiteral("INSERT INTO datedholiday (honame, hoyear, startdate, enddate) "
                                    "VALUES (?, ?, ?, ?)"),
                     {holiday.honame, holiday.year, holiday.startdate, holiday.enddate});
    return insert.ok() ? Result::Done : m_access.writeFailed(insert.errorText());
}

CalendarTables::Result CalendarTables::addDatedHoliday(const DatedHoliday &holiday,
                                                       QString *takenBy)
{
    return addToCalendar([&] { return insertDatedHoliday(holiday, takenBy); });
}

// One insertion of the calendar's, in a transaction of its own.
CalendarTables::Result CalendarTables::addToCalendar(const std::function<Result()> &insert)
{
    // This must come before the transaction, since it also reports why a change is refused.
    if (!canWriteCalendar())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    // Taken and Failed both leave without a commit. Only Done reaches the commit, whose own result
    // is then the answer.
    if (const Result result = insert(); result != Result::Done)
        return result;
    return m_access.commit(transaction);
}

CalendarTables::Result CalendarTables::deleteDatedHoliday(int year, const QString &startdate,
                                                          const QString &enddate)
{
    if (!canWriteCalendar())
        return Result::Failed;
    // The inner SELECT narrows the deletion to one row, the lowest rowid. If the same period is
    // stored twice, the second stays and a further call removes it.
    SqlStatement remove =
        m_access.run(QStringLiteral("DELETE FROM datedholiday WHERE rowid = (SELECT rowid FROM "
                                    "datedholiday WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 "
                                    "ORDER BY rowid LIMIT 1)")
                         .arg(equals("startdate"), equals("enddate")),
                     {year, startdate, enddate});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    // A statement that ran but matched nothing is NotFound, not a failure.
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

QList<ExchangedDay> CalendarTables::exchangedDays(bool *ok) const
{
    bool asked = false;
    if (!hasCalendar(&asked)) {
        if (ok)
            *ok = asked; // a file without the calendar's tables has an empty calendar
        return {};
    }
    return m_access.readList(
        QStringLiteral("SELECT workdate, xq FROM workday ORDER BY workdate, rowid"), {},
        readExchangedDay, ok);
}

// Like insertDatedHoliday, this relies on the caller's transaction. The date alone decides: a day
// already stored is Taken even when it follows another weekday, and the stored weekday is left
// unchanged.
CalendarTables::Result CalendarTables::insertExchangedDay(const ExchangedDay &day, int *takenBy)
{
    SqlStatement existing =
        m_access.run(QStringLiteral("SELECT xq FROM workday WHERE workdate = ?"),
                     {ExchangedDay::dateText(day.date)});
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toInt();
        return Result::Taken;
    }
    SqlStatement insert =
        m_access.run(QStringLiteral("INSERT INTO workday (workdate, xq) VALUES (?, ?)"),
                     {ExchangedDay::dateText(day.date), day.weekday});
    return insert.ok() ? Result::Done : m_access.writeFailed(insert.errorText());
}

CalendarTables::Result CalendarTables::addExchangedDay(const ExchangedDay &day, int *takenBy)
{
    return addToCalendar([&] { return insertExchangedDay(day, takenBy); });
}

CalendarTables::Result CalendarTables::deleteExchangedDay(const QDate &date)
{
    if (!canWriteCalendar())
        return Result::Failed;
    // Unlike the deletion of a period, this removes every row with the date.
    SqlStatement remove = m_access.run(QStringLiteral("DELETE FROM workday WHERE workdate = ?"),
                                       {ExchangedDay::dateText(date)});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

CalendarTables::Result CalendarTables::addCalendar(const QList<DatedHoliday> &holidays,
                                                   const QList<ExchangedDay> &days, int *added)
{
    // The empty file name is what keeps importCalendar from writing a record; the invalid date is
    // then never used.
    return importCalendar(QString(), QDate(), holidays, days, added);
}

CalendarTables::Result CalendarTables::importCalendar(const QString &file, const QDate &date,
                                                      const QList<DatedHoliday> &holidays,
                                                      const QList<ExchangedDay> &days, int *added)
{
    // Set before the first possible return, so a caller reads 0 after any failure.
    if (added)
        *added = 0;
    if (!canWriteCalendar())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    QList<DatedHoliday> newHolidays;
    QList<ExchangedDay> newDays;
    // Collects the rows that were really inserted. The import record must be built from these and
    // not from the input, or undoing would also delete rows that were there before.
    if (const Result result = addCalendarRows(holidays, days, &newHolidays, &newDays);
        result != Result::Done)
        return result;
    // An import that added nothing leaves no record, and a file without the record tables still
    // takes the calendar rows. The record is written before the commit, so rows and record are
    // stored together or not at all.
    if (!file.isEmpty() && (!newHolidays.isEmpty() || !newDays.isEmpty()) && hasImportRecord()) {
        if (const Result result = recordImport(file, date, newHolidays, newDays);
            result != Result::Done)
            return result;
    }
    const Result result = m_access.commit(transaction);
    // The count is given out only once the commit has succeeded.
    if (added && result == Result::Done)
        *added = int(newHolidays.size() + newDays.size());
    return result;
}

// Taken is passed over and only Failed stops the run. Each insert sees the earlier ones, so a
// repeat within the input is passed over too: the same period given twice adds one entry to
// newHolidays. The two output lists must not be null.
CalendarTables::Result CalendarTables::addCalendarRows(const QList<DatedHoliday> &holidays,
                                                       const QList<ExchangedDay> &days,
                                                       QList<DatedHoliday> *newHolidays,
                                                       QList<ExchangedDay> *newDays)
{
    for (const DatedHoliday &holiday : holidays) {
        const Result result = insertDatedHoliday(holiday, nullptr);
        if (result == Result::Failed)
            return result;
        if (result == Result::Done)
            *newHolidays << holiday;
    }
    for (const ExchangedDay &day : days) {
        const Result result = insertExchangedDay(day, nullptr);
        if (result == Result::Failed)
            return result;
        if (result == Result::Done)
            *newDays << day;
    }
    return Result::Done;
}

bool CalendarTables::hasImportRecord() const
{
    SqlStatement tables =
        m_access.run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name IN ('calendarimport', 'calendarimportrow')"),
                     {});
    // Both tables are needed, as an import's heading and its rows are kept apart; one alone counts
    // as no record.
    return tables.ok() && tables.next() && tables.value(0).toInt() == 2;
}

CalendarTables::Result CalendarTables::recordImport(const QString &file, const QDate &date,
                                                    const QList<DatedHoliday> &holidays,
                                                    const QList<ExchangedDay> &days)
{
    SqlStatement last = m_access.run(
        QStringLiteral("SELECT max(CAST(importid AS INTEGER)) FROM calendarimport"), {});
    if (!last.ok() || !last.next())
        return m_access.writeFailed(last.errorText());
    // On an empty table max gives NULL, which reads as 0, so the first import gets id 1. With 1
    // and 3 stored the next is 4. Once the latest import is undone its id is used again, which
    // works because undoing deletes that import's rows as well.
    const int id = last.value(0).toInt() + 1;
    // A kind with nothing new is left out: seven periods and no exchanged days give "节假日 7 项" with
    // no comma.
    QStringList added;
    if (!holidays.isEmpty())
        added << QStringLiteral("节假日 %1 项").arg(holidays.size());
    if (!days.isEmpty())
        added << QStringLiteral("调休日 %1 项").arg(days.size());
    SqlStatement import = m_access.run(
        QStringLiteral("INSERT INTO calendarimport (importid, filename, importdate, added) "
                       "VALUES (?, ?, ?, ?)"),
        {id, file, ExchangedDay::dateText(date), added.join(QStringLiteral("，"))});
    if (!import.ok())
        return m_access.writeFailed(import.errorText());
    // One table holds both kinds of row. The workdate column tells them apart: empty for a period,
    // filled for an exchanged day.
    const QString row = QStringLiteral("INSERT INTO calendarimportrow (importid, hoyear, "
                                       "startdate, enddate, workdate) VALUES (?, ?, ?, ?, ?)");
    for (const DatedHoliday &holiday : holidays) {
        SqlStatement insert =
            m_access.run(row, {id, holiday.year, holiday.startdate, holiday.enddate, QString()});
        if (!insert.ok())
            return m_access.writeFailed(insert.errorText());
    }
    for (const ExchangedDay &day : days) {
        // Year 0 and the empty days only fill the period columns; readers look at workdate first
        // and ignore them.
        SqlStatement insert =
            m_access.run(row, {id, 0, QString(), QString(), ExchangedDay::dateText(day.date)});
        if (!insert.ok())
            return m_access.writeFailed(insert.errorText());
    }
    return Result::Done;
}

QList<CalendarTables::CalendarImport> CalendarTables::calendarImports(bool *ok) const
{
    QList<CalendarImport> imports;
    // Stays false on the early return below when the file is not ready, so that case differs from
    // a file without a record, which succeeds with an empty list.
    if (ok)
        *ok = false;
    if (!m_access.isReady())
        return imports;
    if (!hasImportRecord()) {
        if (ok)
            *ok = true;
        return imports;
    }
    SqlStatement select = m_access.run(
        QStringLiteral("SELECT importid, filename, importdate, added FROM calendarimport "
                       "ORDER BY CAST(importid AS INTEGER) DESC"),
        {});
    while (select.next()) {
        const SqlStatement &q = select;
        imports << CalendarImport{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString()};
    }
    // The loop ends the same way after the last row and after an error, so the ending is checked
    // here; a list cut short is dropped and not returned.
    if (!m_access.readEnded(select, ok))
        return {};
    return imports;
}

// Works from the recorded rows, so calendar entries that were already present at the import stay.
// Deletions and the removal of the record share one transaction, and an error on the way returns
// before the commit.
CalendarTables::Result CalendarTables::undoCalendarImport(int id)
{
    if (!canWriteCalendar() || !hasImportRecord())
        return Result::Failed;
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    SqlStatement rows = m_access.run(
        QStringLiteral("SELECT hoyear, startdate, enddate, workdate FROM calendarimportrow "
                       "WHERE CAST(importid AS INTEGER) = ?"),
        {id});
    if (!rows.ok())
        return m_access.writeFailed(rows.errorText());
    QList<QVariantList> holidays;
    QStringList days;
    // All recorded rows are gathered before the first deletion, sorted by whether workdate is
    // filled. Each period becomes a list in the order year, first day, last day, ready to be bound
    // to the query below.
    while (rows.next()) {
        const SqlStatement &q = rows;
        if (!q.value(3).toString().isEmpty())
            days << q.value(3).toString();
        else
            holidays << QVariantList{q.value(0).toInt(), q.value(1).toString(),
                                     q.value(2).toString()};
    }
    // A period deleted by hand since the import matches no row, which is no error; the undo goes
    // on. At most one stored row goes for each recorded one.
    for (const QVariantList &holiday : std::as_const(holidays)) {
        SqlStatement remove = m_access.run(
            QStringLiteral("DELETE FROM datedholiday WHERE rowid = (SELECT rowid FROM "
                           "datedholiday WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 "
                           "ORDER BY rowid LIMIT 1)")
                .arg(equals("startdate"), equals("enddate")),
            holiday);
        if (!remove.ok())
            return m_access.writeFailed(remove.errorText());
    }
    for (const QString &day : std::as_const(days)) {
        SqlStatement remove =
            m_access.run(QStringLiteral("DELETE FROM workday WHERE workdate = ?"), {day});
        if (!remove.ok())
            return m_access.writeFailed(remove.errorText());
    }
    // The rows go along with the heading; left behind, they would be taken for part of a later
    // import given the same id.
    SqlStatement forgetRows = m_access.run(
        QStringLiteral("DELETE FROM calendarimportrow WHERE CAST(importid AS INTEGER) = ?"), {id});
    SqlStatement forget = m_access.run(
        QStringLiteral("DELETE FROM calendarimport WHERE CAST(importid AS INTEGER) = ?"), {id});
    if (!forgetRows.ok() || !forget.ok())
        return m_access.writeFailed(forget.ok() ? forgetRows.errorText() : forget.errorText());
    // The heading decides whether the import existed. An unknown id ends here without a commit.
    if (forget.rowsAffected() == 0)
        return Result::NotFound;
    return m_access.commit(transaction);
}

// The name is left out, as in the duplicate check, so renaming a period keeps its key. The two
// days are filled in by a single arg call, so a percent sign in the first cannot be taken for a
// placeholder.
QString CalendarTables::importedKey(const DatedHoliday &holiday)
{
    return QStringLiteral("h:%1|%2|%3").arg(holiday.year).arg(holiday.startdate, holiday.enddate);
}

// The weekday is not part of the key, since the date alone identifies an exchanged day. The first
// of September 2026 gives "w:2026-09-01".
QString CalendarTables::importedKey(const ExchangedDay &day)
{
    return QStringLiteral("w:") + ExchangedDay::dateText(day.date);
}

QSet<QString> CalendarTables::importedCalendarKeys(bool *ok) const
{
    // A file that is ready but has no import record gives an empty set with ok true.
    if (ok)
        *ok = m_access.isReady();
    QSet<QString> keys;
    if (!m_access.isReady() || !hasImportRecord())
        return keys;
    SqlStatement rows = m_access.run(
        QStringLiteral("SELECT hoyear, startdate, enddate, workdate FROM calendarimportrow"), {});
    if (!rows.ok()) {
        m_access.readFailed(rows.errorText(), rows.busy());
        if (ok)
            *ok = false;
        return keys;
    }
    while (rows.next()) {
        const QString workdate = rows.value(3).toString();
        if (!workdate.isEmpty())
            keys.insert(QStringLiteral("w:") + workdate);
        else
            keys.insert(
                importedKey(DatedHoliday{QString(), rows.value(0).toInt(), rows.value(1).toString(),
                                         rows.value(2).toString(), QString()}));
    }
    if (!m_access.readEnded(rows, ok))
        return {};
    return keys;
}
