/*
 * Keeps two records in step: the calendar's own rows in datedholiday and workday, and the table
 * subscribedday, which remembers those that came from a feed. sync() turns the feed into Row
 * values and hands them to applyFeed() inside one transaction. That drops or replaces outdated
 * days first, then places new ones through CalendarTables, and notes both in a Change for the
 * caller. Days are matched by Row::key(), then by name or weekday. standing() reads back the
 * records whose calendar row still equals them.
 */
#include "subscribeddays.h"

#include "calendartables.h"
#include "sqlstatement.h"
#include "sqltransaction.h"
#include "tableaccess.h"

#include <QStringList>

namespace {

// The two-argument arg() fills both places in one pass, so a "%2" inside honame stays plain text.
QString holidayText(const DatedHoliday &holiday)
{
    return QStringLiteral("%1（%2）").arg(holiday.honame, holiday.daysText());
}

QString dayText(const ExchangedDay &day)
{
    return QStringLiteral("%1年%2月%3日调休上班（按%4）")
        .arg(day.date.year())
        .arg(day.date.month())
        .arg(day.date.day())
        .arg(ExchangedDay::weekdayName(day.weekday));
}

QString listText(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days)
{
    QStringList items;
    for (const DatedHoliday &holiday : holidays)
        items << holidayText(holiday);
    for (const ExchangedDay &day : days)
        items << dayText(day);
    return items.isEmpty() ? QStringLiteral("无") : items.join(QStringLiteral("、"));
}

// Both ends are inclusive: a period from 1 to 7 October overlaps 7 to 9 October, as 1 <= 9 and 7
// <= 7. A holiday without a first or last day overlaps nothing.
bool overlaps(const DatedHoliday &holiday, const QDate &first, const QDate &last)
{
    const std::optional<QDate> start = holiday.firstDay();
    const std::optional<QDate> end = holiday.lastDay();
    return start && end && *start <= last && first <= *end;
}

// Subqueries for the EXISTS tests in standing(), where s is the row of subscribedday. The casts
// let a year or weekday kept as text equal one kept as a number.
const QString HolidayMatch = QStringLiteral(
    "SELECT 1 FROM datedholiday d WHERE CAST(d.hoyear AS INTEGER) = CAST(s.hoyear AS INTEGER) "
    "AND d.startdate = s.startdate AND d.enddate = s.enddate AND d.honame = s.honame");
const QString DayMatch = QStringLiteral("SELECT 1 FROM workday w WHERE w.workdate = s.workdate "
                                        "AND CAST(w.xq AS INTEGER) = CAST(s.xq AS INTEGER)");

} // namespace

bool SubscribedDays::Change::isEmpty() const
{
    return addedHolidays.isEmpty() && addedDays.isEmpty() && removedHolidays.isEmpty() &&
           removedDays.isEmpty();
}

bool SubscribedDays::Change::touches(const QDate &first, const QDate &last) const
{
    for (const QList<DatedHoliday> *holidays : {&addedHolidays, &removedHolidays}) {
        for (const DatedHoliday &holiday : *holidays) {
            if (overlaps(holiday, first, last))
                return true;
        }
    }
    for (const QList<ExchangedDay> *days : {&addedDays, &removedDays}) {
        for (const ExchangedDay &day : *days) {
            if (first <= day.date && day.date <= last)
                return true;
        }
    }
    return false;
}

QString SubscribedDays::Change::addedText() const
{
    return listText(addedHolidays, addedDays);
}

QString SubscribedDays::Change::removedText() const
{
    return listText(removedHolidays, removedDays);
}

QString SubscribedDays::Row::key() const
{
    return isDay() ? CalendarTables::importedKey(day) : CalendarTables::importedKey(holiday);
}

SubscribedDays::SubscribedDays(TableAccess &access, CalendarTables &calendar)
    : m_access(access), m_calendar(calendar)
{}

bool SubscribedDays::hasTable() const
{
    SqlStatement tables = m_access.run(
        QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'subscribedday'"),
        {});
    return tables.ok() && tables.next() && tables.value(0).toInt() == 1;
}

// An empty or NULL workdate marks a holiday period, any other an exchanged day. When stepping
// fails midway, *rows holds the rows read so far and the result is false.
bool SubscribedDays::readRows(QList<Row> *rows) const
{
    SqlStatement select =
        m_access.run(QStringLiteral("SELECT honame, hoyear, startdate, enddate, workdate, xq FROM "
                                    "subscribedday ORDER BY rowid"),
                     {});
    if (!select.ok())
        return false;
    while (select.next()) {
        Row row;
        const QString workdate = select.value(4).toString();
        if (workdate.isEmpty())
            row.holiday = {select.value(0).toString(), select.value(1).toInt(),
                           select.value(2).toString(), select.value(3).toString()};
        else
            row.day = {ExchangedDay::dateFrom(workdate), select.value(5).toInt()};
        *rows << row;
    }
    return !select.failed();
}

// The return value tells only whether the table could be asked; the answer is in *stands. The
// whole day must match, so a holiday that was renamed, or a day given another weekday, no longer
// stands.
bool SubscribedDays::standsAsPlaced(const Row &row, bool *stands) const
{
    SqlStatement select =
        row.isDay()
            ? m_access.run(QStringLiteral("SELECT count(*) FROM workday WHERE workdate = ? AND "
                                          "CAST(xq AS INTEGER) = ?"),
                           {ExchangedDay::dateText(row.day.date), row.day.weekday})
            : m_access.run(QStringLiteral("SELECT count(*) FROM datedholiday WHERE "
                                          "CAST(hoyear AS INTEGER) = ? AND startdate = ? AND "
                                          "enddate = ? AND honame = ?"),
                           {row.holiday.year, row.holiday.startdate, row.holiday.enddate,
                            row.holiday.honame});
    if (!select.ok() || !select.next())
        return false;
    *stands = select.value(0).toInt() > 0;
    return true;
}

// For a holiday only the equal row with the lowest rowid goes, so an identical second one stays.
// For an exchanged day every row with that date and weekday goes. Finding no row to delete is not
// a failure.
bool SubscribedDays::removeStored(const Row &row)
{
    SqlStatement remove =
        row.isDay()
            ? m_access.run(QStringLiteral("DELETE FROM workday WHERE workdate = ? AND "
                                          "CAST(xq AS INTEGER) = ?"),
                           {ExchangedDay::dateText(row.day.date), row.day.weekday})
            : m_access.run(QStringLiteral("DELETE FROM datedholiday WHERE rowid = (SELECT rowid "
                                          "FROM datedholiday WHERE CAST(hoyear AS INTEGER) = ? "
                                          "AND startdate = ? AND enddate = ? AND honame = ? "
                                          "ORDER BY rowid LIMIT 1)"),
                           {row.holiday.year, row.holiday.startdate, row.holiday.enddate,
                            row.holiday.honame});
    return remove.ok();
}

// Deletes the record alone; the calendar's row is left to removeStored(). Name and weekday are not
// part of the match, and COALESCE finds a holiday whether its workdate is NULL or ''.
bool SubscribedDays::forget(const Row &row)
{
    SqlStatement remove =
        row.isDay()
            ? m_access.run(QStringLiteral("DELETE FROM subscribedday WHERE workdate = ?"),
                           {ExchangedDay::dateText(row.day.date)})
            : m_access.run(
                  QStringLiteral("DELETE FROM subscribedday WHERE COALESCE(workdate, '') = '' AND "
                                 "CAST(hoyear AS INTEGER) = ? AND startdate = ? AND "
                                 "enddate = ?"),
                  {row.holiday.year, row.holiday.startdate, row.holiday.enddate});
    return remove.ok();
}

// One INSERT serves both kinds, with empty text and 0 in the columns of the other kind; readRows()
// tells them apart again by workdate.
bool SubscribedDays::remember(const Row &row, const QString &source)
{
    const QString insert =
        QStringLiteral("INSERT INTO subscribedday (honame, hoyear, startdate, enddate, workdate, "
                       "xq, source) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlStatement statement =
        row.isDay()
            ? m_access.run(insert, {QString(), 0, QString(), QString(),
                                    ExchangedDay::dateText(row.day.date), row.day.weekday, source})
            : m_access.run(insert, {row.holiday.honame, row.holiday.year, row.holiday.startdate,
                                    row.holiday.enddate, QString(), 0, source});
    return statement.ok();
}

// Stores a day of the feed unless data.dat has one there already (the
// operator's or an import's, which stays theirs).
SubscribedDays::Result SubscribedDays::place(const Row &row, const QString &source, Change *change)
{
    const Result result = row.isDay() ? m_calendar.insertExchangedDay(row.day, nullptr)
                                      : m_calendar.insertDatedHoliday(row.holiday, nullptr);
    // Taken counts as success but writes no record. As applyFeed() removes only days that have a
    // record, a later refresh leaves this one alone.
    if (result == DataResult::Taken)
        return DataResult::Done;
    if (result != DataResult::Done)
        return result;
    if (!remember(row, source))
        return m_access.writeFailed(QStringLiteral("订阅的记录无法保存"));
    if (row.isDay())
        change->addedDays << row.day;
    else
        change->addedHolidays << row.holiday;
    return DataResult::Done;
}

// The first pass settles the days placed before, the second places feed rows whose key is not in
// placedByKey. Example: 2026-09-27 was placed with weekday 1 and the feed now says 2. If the
// calendar still has 1, the old row and its record go, the key leaves placedByKey, and the second
// pass places the day with weekday 2, so it is listed as removed and as added. Needs the
// transaction of sync(): a failure midway returns with some changes already made.
SubscribedDays::Result SubscribedDays::applyFeed(const QList<Row> &feed, const QString &source,
                                                 Change *change)
{
    QList<Row> placed;
    if (!readRows(&placed))
        return m_access.writeFailed(QStringLiteral("订阅的记录无法读取"));
    QHash<QString, Row> placedByKey;
    for (const Row &row : std::as_const(placed))
        placedByKey.insert(row.key(), row);
    QHash<QString, Row> feedByKey;
    for (const Row &row : feed)
        feedByKey.insert(row.key(), row);

    for (const Row &old : std::as_const(placed)) {
        const auto now = feedByKey.constFind(old.key());
        const bool same =
            now != feedByKey.cend() && (old.isDay() ? now->day.weekday == old.day.weekday
                                                    : now->holiday.honame == old.holiday.honame);
        // An unchanged day is skipped without asking whether it still stands. One that the
        // operator deleted thus keeps its record, and the second pass does not bring it back.
        if (same)
            continue;
        bool stands = false;
        // The order matters: standsAsPlaced() has to look before anything is deleted, and the
        // calendar's row is deleted only when it still stands.
        if (!standsAsPlaced(old, &stands) || !forget(old) || (stands && !removeStored(old)))
            return m_access.writeFailed(QStringLiteral("订阅的日子无法更新"));
        // The key stays in placedByKey on this path, so the second pass also skips a feed row that
        // changed, and nothing is placed beside the operator's day.
        if (!stands)
            continue; // the operator's now: left as it is, and no longer followed
        if (old.isDay())
            change->removedDays << old.day;
        else
            change->removedHolidays << old.holiday;
        if (now != feedByKey.cend())
            placedByKey.remove(old.key()); // the feed changed it: placed anew below
    }
    for (const Row &row : feed) {
        if (placedByKey.contains(row.key()))
            continue;
        if (const Result result = place(row, source, change); result != DataResult::Done)
            return result;
    }
    // Days that stayed unchanged may still carry the source name of an earlier refresh; this gives
    // all records the present one.
    SqlStatement relabel =
        m_access.run(QStringLiteral("UPDATE subscribedday SET source = ?"), {source});
    if (!relabel.ok())
        return m_access.writeFailed(relabel.errorText());
    return DataResult::Done;
}

SubscribedDays::Result SubscribedDays::sync(const QList<DatedHoliday> &holidays,
                                            const QList<ExchangedDay> &days, const QString &source,
                                            Change *change)
{
    *change = Change();
    // A file that is busy or unusable just now is the caller's to log and
    // try again: no message box for a refresh nobody asked for.
    if (!m_access.isReady() || !m_calendar.canWriteCalendar())
        return DataResult::Failed;
    if (!hasTable())
        return m_access.writeFailed(QStringLiteral("数据文件没有订阅校历的数据表"));
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    QList<Row> feed;
    for (const DatedHoliday &holiday : holidays)
        feed << Row{holiday, {}};
    for (const ExchangedDay &day : days)
        feed << Row{{}, day};
    // Returning rolls the transaction back, so the Change collected so far describes nothing that
    // was stored and is emptied.
    if (const Result result = applyFeed(feed, source, change); result != DataResult::Done) {
        *change = Change();
        return result;
    }
    const Result result = m_access.commit(transaction);
    if (result != DataResult::Done)
        *change = Change();
    return result;
}

QHash<QString, QString> SubscribedDays::standing(bool *ok) const
{
    QHash<QString, QString> keys;
    // A ready file without the table leaves *ok true: having no subscription is not a read
    // failure.
    if (ok)
        *ok = m_access.isReady();
    if (!m_access.isReady() || !hasTable())
        return keys;
    SqlStatement select = m_access.run(
        QStringLiteral("SELECT hoyear, startdate, enddate, workdate, source FROM subscribedday s "
                       "WHERE (COALESCE(s.workdate, '') = '' AND EXISTS (%1)) OR "
                       "(COALESCE(s.workdate, '') <> '' AND EXISTS "
                       "(%2))")
            .arg(HolidayMatch, DayMatch),
        {});
    if (!select.ok()) {
        m_access.readFailed(select.errorText(), select.busy());
        if (ok)
            *ok = false;
        return keys;
    }
    while (select.next()) {
        const QString workdate = select.value(3).toString();
        // A holiday's key is made with an empty name. A day's key is put together here from the
        // stored text and must stay equal to what importedKey() gives for an ExchangedDay, or a
        // lookup by that key misses it.
        const QString key =
            workdate.isEmpty()
                ? CalendarTables::importedKey(DatedHoliday{QString(), select.value(0).toInt(),
                                                           select.value(1).toString(),
                                                           select.value(2).toString(), QString()})
                : QStringLiteral("w:") + workdate;
        keys.insert(key, select.value(4).toString());
    }
    if (!m_access.readEnded(select, ok))
        return {};
    return keys;
}
