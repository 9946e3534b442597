#include "database.h"

#include "common/prompter.h"
#include "common/systemlog.h"
#include "databasefile.h"
#include "sqlstatement.h"
#include "sqltransaction.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const QString PlanColumn = QStringLiteral("\"计划名\"");

// Text equality as the program means it: the stored value taken as text
// (whatever the column was declared as), Latin letters without case.
QString equals(const QString &column)
{
    return QStringLiteral("CAST(%1 AS TEXT) = ? COLLATE NOCASE").arg(column);
}

// Seconds of the day of an H:MM:SS text, so that 9:59:59 sorts before
// 10:00:00. CAST keeps the leading digits of each part.
QString secondsOfDay(const QString &column)
{
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    const QString afterHour = QStringLiteral("substr(%1, instr(%1, ':') + 1)").arg(text);
    return QStringLiteral("(CAST(substr(%1, 1, instr(%1, ':') - 1) AS INTEGER) * 3600"
                          " + CAST(%2 AS INTEGER) * 60"
                          " + CAST(substr(%2, instr(%2, ':') + 1) AS INTEGER))")
        .arg(text, afterHour);
}

// Month and day of a "10月1日" text, so that 2月1日 sorts before 10月1日.
QString monthDayOrder(const QString &column)
{
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    return QStringLiteral("CAST(substr(%1, 1, instr(%1, '月') - 1) AS INTEGER), "
                          "CAST(substr(%1, instr(%1, '月') + 1) AS INTEGER)")
        .arg(text);
}

const QString &recordColumns()
{
    static const QString columns =
        PlanColumn +
        QStringLiteral(", playtime, playname, endtime, volu, xq1, xq2, xq3, xq4, xq5, xq6, xq7");
    return columns;
}

QVariant textOrNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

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

ScheduleRecord readRecord(const SqlStatement &query)
{
    ScheduleRecord record;
    record.plan = query.value(0).toString();
    record.playtime = query.value(1).toString();
    record.playname = query.value(2).toString();
    const QVariant endtime = query.value(3);
    if (!endtime.isNull())
        record.endtime = endtime.toString();
    record.volu = query.value(4).toInt();
    for (int i = 0; i < 7; ++i)
        record.xq[i] = query.value(5 + i).toString();
    record.zones = query.value(12).toString().trimmed();
    return record;
}

QString firstText(const SqlStatement &row)
{
    return row.value(0).toString();
}

Holiday readHoliday(const SqlStatement &row)
{
    return Holiday{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

DatedHoliday readDatedHoliday(const SqlStatement &row)
{
    return DatedHoliday{row.value(0).toString(), row.value(1).toInt(), row.value(2).toString(),
                        row.value(3).toString()};
}

PlanPeriod readPlanPeriod(const SqlStatement &row)
{
    return PlanPeriod{row.value(0).toString(), row.value(1).toInt(), row.value(2).toString(),
                      row.value(3).toString()};
}

ExchangedDay readExchangedDay(const SqlStatement &row)
{
    return ExchangedDay{ExchangedDay::dateFrom(row.value(0).toString()), row.value(1).toInt()};
}

} // namespace

Database::Database(const QString &path, Prompter *prompter, SystemLog *log)
    : m_file(std::make_unique<DatabaseFile>(path, prompter)), m_prompter(prompter), m_log(log)
{}

Database::~Database() = default;

bool Database::open()
{
    m_lastReadBusy = false;
    const bool opened = m_file->open();
    if (const QString report = m_file->upgradeReport(); m_log && !report.isEmpty())
        m_log->addLine(QStringLiteral("：") + report);
    return opened;
}

Database::Status Database::status() const
{
    return m_file->status();
}

QString Database::path() const
{
    return m_file->path();
}

QString Database::failureMessage() const
{
    return m_file->failureMessage();
}

bool Database::isBusy() const
{
    return status() == Status::Busy || m_lastReadBusy;
}

bool Database::fileIsBusy() const
{
    return m_file->fileIsBusy();
}

void Database::importAccessFilesWith(const LegacyImport::Reader &reader)
{
    m_file->importAccessFilesWith(reader);
}

QString Database::importReport() const
{
    return m_file->importReport();
}

SqlStatement Database::run(const QString &sql, const QVariantList &values) const
{
    return SqlStatement(m_file->connection(), sql, values);
}

// Every row of one SELECT, each made into an item by readRow. When the file
// could not be read the list is empty, *ok false and the reason logged.
template<typename Item>
QList<Item> Database::readList(const QString &sql, const QVariantList &values,
                               Item (*readRow)(const SqlStatement &), bool *ok) const
{
    QList<Item> result;
    if (ok)
        *ok = false;
    if (!isReady())
        return result;
    SqlStatement select = run(sql, values);
    if (!select.ok()) {
        readFailed(select.errorText(), select.busy());
        return result;
    }
    while (select.next())
        result << readRow(select);
    if (!readEnded(select, ok))
        result.clear();
    return result;
}

bool Database::canWrite()
{
    if (isReady())
        return true;
    if (status() == Status::Unusable && m_prompter)
        m_prompter->message(
            QCoreApplication::translate("Database", "数据文件“%1”无法使用，所做的更改没有保存。")
                .arg(path()));
    if (status() == Status::Busy && m_prompter)
        m_prompter->message(QCoreApplication::translate(
                                "Database", "数据文件“%1”正被其他程序使用，所做的更改没有保存。")
                                .arg(path()));
    return false;
}

Database::Result Database::writeFailed(const QString &error)
{
    m_lastError = error;
    if (m_prompter)
        m_prompter->message(QCoreApplication::translate("Database", "无法保存到数据文件“%1”：%2")
                                .arg(path(), error));
    return Result::Failed;
}

Database::Result Database::commit(SqlTransaction &transaction)
{
    return transaction.commit() ? Result::Done : writeFailed(transaction.errorText());
}

void Database::readFailed(const QString &error, bool busy) const
{
    m_lastError = error;
    m_lastReadBusy = busy;
    // A busy file is the caller's to report: it tries again and says so once.
    if (m_log && !busy)
        m_log->addLine(QStringLiteral("：读取数据文件失败：") + error);
}

// After the last row: a row that could not be stepped to fails the whole read.
bool Database::readEnded(const SqlStatement &select, bool *ok) const
{
    if (select.failed()) {
        readFailed(select.errorText(), select.busy());
        return false;
    }
    m_lastReadBusy = false;
    if (ok)
        *ok = true;
    return true;
}

// Plans ---------------------------------------------------------------------

QStringList Database::planNames() const
{
    return readList<QString>(QStringLiteral("SELECT %1 FROM main ORDER BY rowid").arg(PlanColumn),
                             {}, firstText);
}

// Done when no plan has the name yet (letters compared without regard to case),
// Taken when one has, Failed when the check itself failed.
Database::Result Database::planNameTaken(const QString &name)
{
    SqlStatement existing =
        run(QStringLiteral("SELECT 1 FROM main WHERE %1").arg(equals(PlanColumn)), {name});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    return existing.next() ? Result::Taken : Result::Done;
}

Database::Result Database::addPlan(const QString &name)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    if (const Result taken = planNameTaken(name); taken != Result::Done)
        return taken;
    SqlStatement insert =
        run(QStringLiteral("INSERT INTO main (%1) VALUES (?)").arg(PlanColumn), {name});
    if (!insert.ok())
        return writeFailed(insert.errorText());
    return commit(transaction);
}

Database::Result Database::renamePlan(const QString &oldName, const QString &newName)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    if (const Result taken = planNameTaken(newName); taken != Result::Done)
        return taken;
    // UPDATE keeps the row (and its rowid), so the plan keeps its place.
    SqlStatement plan =
        run(QStringLiteral("UPDATE main SET %1 = ? WHERE rowid = "
                           "(SELECT rowid FROM main WHERE %2 ORDER BY rowid LIMIT 1)")
                .arg(PlanColumn, equals(PlanColumn)),
            {newName, oldName});
    if (!plan.ok())
        return writeFailed(plan.errorText());
    if (plan.rowsAffected() == 0)
        return Result::NotFound;
    SqlStatement records =
        run(QStringLiteral("UPDATE list SET %1 = ? WHERE %2").arg(PlanColumn, equals(PlanColumn)),
            {newName, oldName});
    if (!records.ok())
        return writeFailed(records.errorText());
    if (!renamePlanPeriods(oldName, newName))
        return Result::Failed;
    return commit(transaction);
}

Database::Result Database::deletePlan(const QString &name)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    SqlStatement records =
        run(QStringLiteral("DELETE FROM list WHERE %1").arg(equals(PlanColumn)), {name});
    if (!records.ok())
        return writeFailed(records.errorText());
    if (!deletePlanPeriods(name))
        return Result::Failed;
    SqlStatement plan =
        run(QStringLiteral("DELETE FROM main WHERE %1").arg(equals(PlanColumn)), {name});
    if (!plan.ok())
        return writeFailed(plan.errorText());
    const bool found = plan.rowsAffected() > 0;
    const Result committed = commit(transaction);
    return committed == Result::Done && !found ? Result::NotFound : committed;
}

// Schedule records ----------------------------------------------------------

// A file made by another tool may lack the zones column: its records ring
// in every zone, and they are stored without zones.
bool Database::hasZoneColumn() const
{
    if (!isReady())
        return false;
    SqlStatement columns = run(QStringLiteral("PRAGMA table_info(list)"), {});
    while (columns.ok() && columns.next()) {
        if (columns.value(1).toString() == QLatin1String("zones"))
            return true;
    }
    return false;
}

QString Database::selectedRecordColumns() const
{
    return recordColumns() +
           (hasZoneColumn() ? QStringLiteral(", zones") : QStringLiteral(", NULL"));
}

QList<ScheduleRecord> Database::planRecords(const QString &plan) const
{
    return readList(QStringLiteral("SELECT %1 FROM list WHERE %2 ORDER BY %3, rowid")
                        .arg(selectedRecordColumns(), equals(PlanColumn), secondsOfDay("playtime")),
                    {plan}, readRecord);
}

QList<ScheduleRecord> Database::weekdayRecords(const QString &plan, int weekday, bool *ok) const
{
    if (ok)
        *ok = true;
    if (weekday < 1 || weekday > 7)
        return {};
    const QString dayColumn = QStringLiteral("xq%1").arg(weekday);
    return readList(QStringLiteral("SELECT %1 FROM list WHERE %2 AND %3 ORDER BY %4, rowid")
                        .arg(selectedRecordColumns(), equals(PlanColumn), equals(dayColumn),
                             secondsOfDay("playtime")),
                    {plan, ScheduleRecord::yes()}, readRecord, ok);
}

Database::Result Database::addRecord(const ScheduleRecord &record)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    SqlStatement existing = run(QStringLiteral("SELECT 1 FROM list WHERE %1 AND %2")
                                    .arg(equals("playtime"), equals(PlanColumn)),
                                {record.playtime, record.plan});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    if (existing.next())
        return Result::Taken;
    const bool zones = hasZoneColumn();
    QVariantList values = recordValues(record);
    if (zones)
        values << zonesValue(record);
    SqlStatement insert =
        run(QStringLiteral("INSERT INTO list (%1%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
                .arg(recordColumns(), zones ? QStringLiteral(", zones") : QString(),
                     zones ? QStringLiteral(", ?") : QString()),
            values);
    if (!insert.ok())
        return writeFailed(insert.errorText());
    return commit(transaction);
}

Database::Result Database::editRecord(const QString &oldPlaytime, const QString &oldPlayname,
                                      const ScheduleRecord &record)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    if (record.playtime != oldPlaytime) {
        SqlStatement existing = run(QStringLiteral("SELECT 1 FROM list WHERE %1 AND %2")
                                        .arg(equals(PlanColumn), equals("playtime")),
                                    {record.plan, record.playtime});
        if (!existing.ok())
            return writeFailed(existing.errorText());
        if (existing.next())
            return Result::Taken;
    }
    const bool zones = hasZoneColumn();
    QVariantList values = recordValues(record);
    if (zones)
        values << zonesValue(record);
    values << record.plan << oldPlaytime << oldPlayname;
    SqlStatement update =
        run(QStringLiteral("UPDATE list SET %1 = ?, playtime = ?, playname = ?, endtime = ?, "
                           "volu = ?, xq1 = ?, xq2 = ?, xq3 = ?, xq4 = ?, xq5 = ?, xq6 = ?, "
                           "xq7 = ?%5 WHERE rowid = (SELECT rowid FROM list WHERE %2 AND %3 "
                           "AND %4 ORDER BY rowid LIMIT 1)")
                .arg(PlanColumn, equals(PlanColumn), equals("playtime"), equals("playname"),
                     zones ? QStringLiteral(", zones = ?") : QString()),
            values);
    if (!update.ok())
        return writeFailed(update.errorText());
    if (update.rowsAffected() == 0)
        return Result::NotFound;
    return commit(transaction);
}

Database::Result Database::deleteRecord(const QString &plan, const QString &playtime,
                                        const QString &playname)
{
    if (!canWrite())
        return Result::Failed;
    SqlStatement remove =
        run(QStringLiteral("DELETE FROM list WHERE rowid = (SELECT rowid FROM list "
                           "WHERE %1 AND %2 AND %3 ORDER BY rowid LIMIT 1)")
                .arg(equals("playtime"), equals("playname"), equals(PlanColumn)),
            {playtime, playname, plan});
    if (!remove.ok())
        return writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

// Holidays ------------------------------------------------------------------

QList<Holiday> Database::holidaysByStartDate() const
{
    return readList(
        QStringLiteral("SELECT honame, startdate, enddate FROM holiday ORDER BY %1, rowid")
            .arg(monthDayOrder("startdate")),
        {}, readHoliday);
}

QList<Holiday> Database::holidaysInStoredOrder(bool *ok) const
{
    return readList(QStringLiteral("SELECT honame, startdate, enddate FROM holiday ORDER BY rowid"),
                    {}, readHoliday, ok);
}

QString Database::holidayCovering(const QDate &day, bool *ok) const
{
    for (const Holiday &holiday : holidaysInStoredOrder(ok)) {
        if (holiday.covers(day))
            return holiday.honame;
    }
    return QString();
}

Database::Result Database::addHoliday(const Holiday &holiday, QString *takenBy)
{
    if (!canWrite())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    SqlStatement existing =
        run(QStringLiteral("SELECT honame FROM holiday WHERE %1 AND %2 ORDER BY rowid")
                .arg(equals("startdate"), equals("enddate")),
            {holiday.startdate, holiday.enddate});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert =
        run(QStringLiteral("INSERT INTO holiday (honame, startdate, enddate) VALUES (?, ?, ?)"),
            {holiday.honame, holiday.startdate, holiday.enddate});
    if (!insert.ok())
        return writeFailed(insert.errorText());
    return commit(transaction);
}

Database::Result Database::deleteHoliday(const QString &startdate, const QString &enddate)
{
    if (!canWrite())
        return Result::Failed;
    SqlStatement remove =
        run(QStringLiteral("DELETE FROM holiday WHERE rowid = (SELECT rowid FROM holiday "
                           "WHERE %1 AND %2 ORDER BY rowid LIMIT 1)")
                .arg(equals("startdate"), equals("enddate")),
            {startdate, enddate});
    if (!remove.ok())
        return writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

// School calendar -------------------------------------------------------------

bool Database::hasCalendar(bool *ok) const
{
    if (ok)
        *ok = false;
    if (!isReady())
        return false;
    SqlStatement tables =
        run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name IN ('datedholiday', 'workday')"),
            {});
    if (!tables.ok()) {
        readFailed(tables.errorText(), tables.busy());
        return false;
    }
    const bool has = tables.next() && tables.value(0).toInt() == 2;
    if (ok)
        *ok = true;
    return has;
}

bool Database::canWriteCalendar()
{
    if (!canWrite())
        return false;
    if (hasCalendar())
        return true;
    writeFailed(QStringLiteral("它由其他工具创建，没有校历数据表"));
    return false;
}

QList<DatedHoliday> Database::datedHolidays(bool *ok) const
{
    bool asked = false;
    if (!hasCalendar(&asked)) {
        if (ok)
            *ok = asked; // a file without the calendar's tables has an empty calendar
        return {};
    }
    return readList(QStringLiteral("SELECT honame, hoyear, startdate, enddate FROM datedholiday "
                                   "ORDER BY CAST(hoyear AS INTEGER), %1, rowid")
                        .arg(monthDayOrder("startdate")),
                    {}, readDatedHoliday, ok);
}

Database::Result Database::insertDatedHoliday(const DatedHoliday &holiday, QString *takenBy)
{
    SqlStatement existing =
        run(QStringLiteral("SELECT honame FROM datedholiday WHERE CAST(hoyear AS INTEGER) "
                           "= ? AND %1 AND %2 ORDER BY rowid")
                .arg(equals("startdate"), equals("enddate")),
            {holiday.year, holiday.startdate, holiday.enddate});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert =
        run(QStringLiteral("INSERT INTO datedholiday (honame, hoyear, startdate, enddate) "
                           "VALUES (?, ?, ?, ?)"),
            {holiday.honame, holiday.year, holiday.startdate, holiday.enddate});
    return insert.ok() ? Result::Done : writeFailed(insert.errorText());
}

Database::Result Database::addDatedHoliday(const DatedHoliday &holiday, QString *takenBy)
{
    return addToCalendar([&] { return insertDatedHoliday(holiday, takenBy); });
}

// One insertion of the calendar's, in a transaction of its own.
Database::Result Database::addToCalendar(const std::function<Result()> &insert)
{
    if (!canWriteCalendar())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    if (const Result result = insert(); result != Result::Done)
        return result;
    return commit(transaction);
}

Database::Result Database::deleteDatedHoliday(int year, const QString &startdate,
                                              const QString &enddate)
{
    if (!canWriteCalendar())
        return Result::Failed;
    SqlStatement remove =
        run(QStringLiteral("DELETE FROM datedholiday WHERE rowid = (SELECT rowid FROM "
                           "datedholiday WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 "
                           "ORDER BY rowid LIMIT 1)")
                .arg(equals("startdate"), equals("enddate")),
            {year, startdate, enddate});
    if (!remove.ok())
        return writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

QList<ExchangedDay> Database::exchangedDays(bool *ok) const
{
    bool asked = false;
    if (!hasCalendar(&asked)) {
        if (ok)
            *ok = asked; // a file without the calendar's tables has an empty calendar
        return {};
    }
    return readList(QStringLiteral("SELECT workdate, xq FROM workday ORDER BY workdate, rowid"), {},
                    readExchangedDay, ok);
}

Database::Result Database::insertExchangedDay(const ExchangedDay &day, int *takenBy)
{
    SqlStatement existing = run(QStringLiteral("SELECT xq FROM workday WHERE workdate = ?"),
                                {ExchangedDay::dateText(day.date)});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toInt();
        return Result::Taken;
    }
    SqlStatement insert = run(QStringLiteral("INSERT INTO workday (workdate, xq) VALUES (?, ?)"),
                              {ExchangedDay::dateText(day.date), day.weekday});
    return insert.ok() ? Result::Done : writeFailed(insert.errorText());
}

Database::Result Database::addExchangedDay(const ExchangedDay &day, int *takenBy)
{
    return addToCalendar([&] { return insertExchangedDay(day, takenBy); });
}

Database::Result Database::deleteExchangedDay(const QDate &date)
{
    if (!canWriteCalendar())
        return Result::Failed;
    SqlStatement remove = run(QStringLiteral("DELETE FROM workday WHERE workdate = ?"),
                              {ExchangedDay::dateText(date)});
    if (!remove.ok())
        return writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

Database::Result Database::addCalendar(const QList<DatedHoliday> &holidays,
                                       const QList<ExchangedDay> &days, int *added)
{
    return importCalendar(QString(), QDate(), holidays, days, added);
}

Database::Result Database::importCalendar(const QString &file, const QDate &date,
                                          const QList<DatedHoliday> &holidays,
                                          const QList<ExchangedDay> &days, int *added)
{
    if (added)
        *added = 0;
    if (!canWriteCalendar())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    QList<DatedHoliday> newHolidays;
    QList<ExchangedDay> newDays;
    if (const Result result = addCalendarRows(holidays, days, &newHolidays, &newDays);
        result != Result::Done)
        return result;
    if (!file.isEmpty() && (!newHolidays.isEmpty() || !newDays.isEmpty()) && hasImportRecord()) {
        if (const Result result = recordImport(file, date, newHolidays, newDays);
            result != Result::Done)
            return result;
    }
    const Result result = commit(transaction);
    if (added && result == Result::Done)
        *added = int(newHolidays.size() + newDays.size());
    return result;
}

Database::Result Database::addCalendarRows(const QList<DatedHoliday> &holidays,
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

bool Database::hasImportRecord() const
{
    SqlStatement tables =
        run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name IN ('calendarimport', 'calendarimportrow')"),
            {});
    return tables.ok() && tables.next() && tables.value(0).toInt() == 2;
}

Database::Result Database::recordImport(const QString &file, const QDate &date,
                                        const QList<DatedHoliday> &holidays,
                                        const QList<ExchangedDay> &days)
{
    SqlStatement last =
        run(QStringLiteral("SELECT max(CAST(importid AS INTEGER)) FROM calendarimport"), {});
    if (!last.ok() || !last.next())
        return writeFailed(last.errorText());
    const int id = last.value(0).toInt() + 1;
    QStringList added;
    if (!holidays.isEmpty())
        added << QStringLiteral("节假日 %1 项").arg(holidays.size());
    if (!days.isEmpty())
        added << QStringLiteral("调休日 %1 项").arg(days.size());
    SqlStatement import =
        run(QStringLiteral("INSERT INTO calendarimport (importid, filename, importdate, added) "
                           "VALUES (?, ?, ?, ?)"),
            {id, file, ExchangedDay::dateText(date), added.join(QStringLiteral("，"))});
    if (!import.ok())
        return writeFailed(import.errorText());
    const QString row = QStringLiteral("INSERT INTO calendarimportrow (importid, hoyear, "
                                       "startdate, enddate, workdate) VALUES (?, ?, ?, ?, ?)");
    for (const DatedHoliday &holiday : holidays) {
        SqlStatement insert =
            run(row, {id, holiday.year, holiday.startdate, holiday.enddate, QString()});
        if (!insert.ok())
            return writeFailed(insert.errorText());
    }
    for (const ExchangedDay &day : days) {
        SqlStatement insert =
            run(row, {id, 0, QString(), QString(), ExchangedDay::dateText(day.date)});
        if (!insert.ok())
            return writeFailed(insert.errorText());
    }
    return Result::Done;
}

QList<Database::CalendarImport> Database::calendarImports(bool *ok) const
{
    QList<CalendarImport> imports;
    if (ok)
        *ok = false;
    if (!isReady())
        return imports;
    if (!hasImportRecord()) {
        if (ok)
            *ok = true;
        return imports;
    }
    SqlStatement select =
        run(QStringLiteral("SELECT importid, filename, importdate, added FROM calendarimport "
                           "ORDER BY CAST(importid AS INTEGER) DESC"),
            {});
    while (select.next()) {
        const SqlStatement &q = select;
        imports << CalendarImport{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString()};
    }
    if (!readEnded(select, ok))
        return {};
    return imports;
}

Database::Result Database::undoCalendarImport(int id)
{
    if (!canWriteCalendar() || !hasImportRecord())
        return Result::Failed;
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    SqlStatement rows =
        run(QStringLiteral("SELECT hoyear, startdate, enddate, workdate FROM calendarimportrow "
                           "WHERE CAST(importid AS INTEGER) = ?"),
            {id});
    if (!rows.ok())
        return writeFailed(rows.errorText());
    QList<QVariantList> holidays;
    QStringList days;
    while (rows.next()) {
        const SqlStatement &q = rows;
        if (!q.value(3).toString().isEmpty())
            days << q.value(3).toString();
        else
            holidays << QVariantList{q.value(0).toInt(), q.value(1).toString(),
                                     q.value(2).toString()};
    }
    for (const QVariantList &holiday : std::as_const(holidays)) {
        SqlStatement remove =
            run(QStringLiteral("DELETE FROM datedholiday WHERE rowid = (SELECT rowid FROM "
                               "datedholiday WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 "
                               "ORDER BY rowid LIMIT 1)")
                    .arg(equals("startdate"), equals("enddate")),
                holiday);
        if (!remove.ok())
            return writeFailed(remove.errorText());
    }
    for (const QString &day : std::as_const(days)) {
        SqlStatement remove = run(QStringLiteral("DELETE FROM workday WHERE workdate = ?"), {day});
        if (!remove.ok())
            return writeFailed(remove.errorText());
    }
    SqlStatement forgetRows = run(
        QStringLiteral("DELETE FROM calendarimportrow WHERE CAST(importid AS INTEGER) = ?"), {id});
    SqlStatement forget =
        run(QStringLiteral("DELETE FROM calendarimport WHERE CAST(importid AS INTEGER) = ?"), {id});
    if (!forgetRows.ok() || !forget.ok())
        return writeFailed(forget.ok() ? forgetRows.errorText() : forget.errorText());
    if (forget.rowsAffected() == 0)
        return Result::NotFound;
    return commit(transaction);
}

QString Database::importedKey(const DatedHoliday &holiday)
{
    return QStringLiteral("h:%1|%2|%3").arg(holiday.year).arg(holiday.startdate, holiday.enddate);
}

QString Database::importedKey(const ExchangedDay &day)
{
    return QStringLiteral("w:") + ExchangedDay::dateText(day.date);
}

QSet<QString> Database::importedCalendarKeys(bool *ok) const
{
    if (ok)
        *ok = isReady();
    QSet<QString> keys;
    if (!isReady() || !hasImportRecord())
        return keys;
    SqlStatement rows = run(
        QStringLiteral("SELECT hoyear, startdate, enddate, workdate FROM calendarimportrow"), {});
    if (!rows.ok()) {
        readFailed(rows.errorText(), rows.busy());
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
    if (!readEnded(rows, ok))
        return {};
    return keys;
}

// Plans by date ---------------------------------------------------------------

bool Database::hasPlanPeriods(bool *ok) const
{
    if (ok)
        *ok = false;
    if (!isReady())
        return false;
    SqlStatement tables = run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                             "'table' AND name = 'planperiod'"),
                              {});
    if (!tables.ok()) {
        readFailed(tables.errorText(), tables.busy());
        return false;
    }
    const bool has = tables.next() && tables.value(0).toInt() == 1;
    if (ok)
        *ok = true;
    return has;
}

// Inside the plan's rename: false (the operator told) rolls it back.
bool Database::renamePlanPeriods(const QString &oldName, const QString &newName)
{
    if (!hasPlanPeriods())
        return true;
    SqlStatement periods = run(
        QStringLiteral("UPDATE planperiod SET %1 = ? WHERE %2").arg(PlanColumn, equals(PlanColumn)),
        {newName, oldName});
    if (!periods.ok()) {
        writeFailed(periods.errorText());
        return false;
    }
    return true;
}

bool Database::deletePlanPeriods(const QString &name)
{
    if (!hasPlanPeriods())
        return true;
    SqlStatement periods =
        run(QStringLiteral("DELETE FROM planperiod WHERE %1").arg(equals(PlanColumn)), {name});
    if (!periods.ok()) {
        writeFailed(periods.errorText());
        return false;
    }
    return true;
}

QList<PlanPeriod> Database::planPeriods(bool *ok) const
{
    bool asked = false;
    if (!hasPlanPeriods(&asked)) {
        if (ok)
            *ok = asked; // a file without the table has no plans by date
        return {};
    }
    return readList(QStringLiteral("SELECT %1, hoyear, startdate, enddate FROM planperiod "
                                   "ORDER BY CAST(hoyear AS INTEGER) = 0, "
                                   "CAST(hoyear AS INTEGER), %2, rowid")
                        .arg(PlanColumn, monthDayOrder("startdate")),
                    {}, readPlanPeriod, ok);
}

Database::Result Database::addPlanPeriod(const PlanPeriod &period, QString *takenBy)
{
    if (!canWrite())
        return Result::Failed;
    if (!hasPlanPeriods())
        return writeFailed(QStringLiteral("它由其他工具创建，没有作息时段数据表"));
    SqlTransaction transaction(m_file->connection());
    if (!transaction.isActive())
        return writeFailed(transaction.errorText());
    SqlStatement existing =
        run(QStringLiteral("SELECT %1 FROM planperiod WHERE CAST(hoyear AS INTEGER) = ? AND %2 "
                           "AND %3 ORDER BY rowid")
                .arg(PlanColumn, equals("startdate"), equals("enddate")),
            {period.year, period.startdate, period.enddate});
    if (!existing.ok())
        return writeFailed(existing.errorText());
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert =
        run(QStringLiteral("INSERT INTO planperiod (%1, hoyear, startdate, enddate) "
                           "VALUES (?, ?, ?, ?)")
                .arg(PlanColumn),
            {period.plan, period.year, period.startdate, period.enddate});
    if (!insert.ok())
        return writeFailed(insert.errorText());
    return commit(transaction);
}

Database::Result Database::deletePlanPeriod(const PlanPeriod &period)
{
    if (!canWrite())
        return Result::Failed;
    if (!hasPlanPeriods())
        return Result::NotFound;
    SqlStatement remove =
        run(QStringLiteral("DELETE FROM planperiod WHERE rowid = (SELECT rowid FROM planperiod "
                           "WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 ORDER BY rowid "
                           "LIMIT 1)")
                .arg(equals("startdate"), equals("enddate")),
            {period.year, period.startdate, period.enddate});
    if (!remove.ok())
        return writeFailed(remove.errorText());
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

int Database::planPeriodCount(const QString &plan) const
{
    if (!isReady() || !hasPlanPeriods())
        return 0;
    SqlStatement count = run(
        QStringLiteral("SELECT count(*) FROM planperiod WHERE %1").arg(equals(PlanColumn)), {plan});
    return count.ok() && count.next() ? count.value(0).toInt() : 0;
}
