/*
 * Holds the table lists of each schema version and runs the statements that put them into a file.
 * create() builds the newest schema at once, while upgrade() reaches it step by step, and both use
 * the same lists and helpers. The version number is written in the same transaction as the tables
 * it stands for, so the two cannot disagree after a failure. The helpers return false with *error
 * set at the first statement that fails, and the caller then leaves without committing. A new
 * version therefore needs its list, its step in upgradeStep(), its place in create() and a higher
 * CurrentVersion.
 */
#include "dataschema.h"

#include "sqltransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Plain declared types only: comparisons and ordering are written into every
// query, so a file whose columns were declared differently behaves the same.
QString createStatement(const DataSchema::Table &table)
{
    QStringList definitions;
    for (const QString &column : table.columns) {
        // Whole names are compared: xq becomes INTEGER, while xq1 to xq7 of list stay TEXT.
        const bool integer = column == QLatin1String("volu") || column == QLatin1String("hoyear") ||
                             column == QLatin1String("xq") || column == QLatin1String("importid");
        definitions << QStringLiteral("\"%1\" %2")
                           .arg(column,
                                integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
    }
    // For workday this gives CREATE TABLE workday ("workdate" TEXT, "xq" INTEGER). The table name
    // is not quoted, so it has to be a plain identifier.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(table.name, definitions.join(QStringLiteral(", ")));
}

bool run(const QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

bool setVersion(const QSqlDatabase &db, int version, QString *error)
{
    return run(db, QStringLiteral("PRAGMA user_version = %1").arg(version), error);
}

bool createCalendarTables(const QSqlDatabase &db, QString *error)
{
    for (const DataSchema::Table &table : DataSchema::calendarTables()) {
        if (!run(db, createStatement(table), error))
            return false;
    }
    return true;
}

bool createTables(const QSqlDatabase &db, const QList<DataSchema::Table> &tables, QString *error)
{
    // There is no IF NOT EXISTS in the statement: a table of that name already in the file makes
    // the whole step fail instead of being taken over with unknown columns.
    for (const DataSchema::Table &table : tables) {
        if (!run(db, createStatement(table), error))
            return false;
    }
    return true;
}

// Each table's columns added to it, NULL in every row that is there.
bool addColumns(const QSqlDatabase &db, const QList<DataSchema::Table> &tables, QString *error)
{
    for (const DataSchema::Table &table : tables) {
        for (const QString &column : table.columns) {
            // The type is TEXT whatever the column is called; the INTEGER rule of
            // createStatement() does not reach added columns.
            if (!run(
                    db,
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" TEXT").arg(table.name, column),
                    error))
                return false;
        }
    }
    return true;
}

bool createImportTables(const QSqlDatabase &db, QString *error)
{
    return createTables(db, DataSchema::importTables(), error);
}

// Step v brings a file of version v to version v + 1. A new version adds its
// step here. 1 -> 2: the school calendar's tables; main, list and holiday stay
// exactly as they are. 2 -> 3: the record of calendar imports. 3 -> 4: the
// plans by date. 4 -> 5: the zones of a record. 5 -> 6: the subscribed
// calendar's days.
bool upgradeStep(const QSqlDatabase &db, int from, QString *error)
{
    // A version without a step here, 0 among them, ends at the error below, so a file made by
    // another tool is refused rather than given a version number.
    if (from == 1)
        return createCalendarTables(db, error);
    if (from == 2)
        return createImportTables(db, error);
    if (from == 3)
        return createTables(db, DataSchema::planPeriodTables(), error);
    if (from == 4)
        return addColumns(db, DataSchema::zoneColumns(), error);
    if (from == 5)
        return createTables(db, DataSchema::subscriptionTables(), error);
    *error = QStringLiteral("no upgrade from schema version %1").arg(from);
    return false;
}

} // namespace

namespace DataSchema {

// The order matters: LegacyImport takes main, list and holiday from here by position 0, 1 and 2.
// DataFile::inspect() demands every column named here, so a column added to this list would turn
// existing files into ForeignTables.
const QList<Table> &tables()
{
    static const QList<Table> all = {
        {QStringLiteral("main"), {QStringLiteral("计划名")}},
        {QStringLiteral("list"),
         {QStringLiteral("计划名"), QStringLiteral("playtime"), QStringLiteral("playname"),
          QStringLiteral("endtime"), QStringLiteral("volu"), QStringLiteral("xq1"),
          QStringLiteral("xq2"), QStringLiteral("xq3"), QStringLiteral("xq4"),
          QStringLiteral("xq5"), QStringLiteral("xq6"), QStringLiteral("xq7")}},
        {QStringLiteral("holiday"),
         {QStringLiteral("honame"), QStringLiteral("startdate"), QStringLiteral("enddate")}},
    };
    return all;
}

// Kept apart from tables() because inspect() does not ask for these; a file without them is still
// Usable.
const QList<Table> &calendarTables()
{
    static const QList<Table> all = {
        {QStringLiteral("datedholiday"),
         {QStringLiteral("honame"), QStringLiteral("hoyear"), QStringLiteral("startdate"),
          QStringLiteral("enddate")}},
        {QStringLiteral("workday"), {QStringLiteral("workdate"), QStringLiteral("xq")}},
    };
    return all;
}

// importid ties the rows of calendarimportrow to their import. No foreign key is declared, so the
// engine does not keep the two tables in step.
const QList<Table> &importTables()
{
    static const QList<Table> all = {
        {QStringLiteral("calendarimport"),
         {QStringLiteral("importid"), QStringLiteral("filename"), QStringLiteral("importdate"),
          QStringLiteral("added")}},
        {QStringLiteral("calendarimportrow"),
         {QStringLiteral("importid"), QStringLiteral("hoyear"), QStringLiteral("startdate"),
          QStringLiteral("enddate"), QStringLiteral("workdate")}},
    };
    return all;
}

const QList<Table> &planPeriodTables()
{
    static const QList<Table> all = {
        {QStringLiteral("planperiod"),
         {QStringLiteral("计划名"), QStringLiteral("hoyear"), QStringLiteral("startdate"),
          QStringLiteral("enddate")}},
    };
    return all;
}

// These are columns for a table that exists already, so the list is meant for addColumns();
// createTables() would try to make a second table called list.
const QList<Table> &zoneColumns()
{
    static const QList<Table> all = {{QStringLiteral("list"), {QStringLiteral("zones")}}};
    return all;
}

// One table takes both kinds of row, hence a start and end date for a period beside a workdate and
// xq for an exchanged day.
const QList<Table> &subscriptionTables()
{
    static const QList<Table> all = {
        {QStringLiteral("subscribedday"),
         {QStringLiteral("honame"), QStringLiteral("hoyear"), QStringLiteral("startdate"),
          QStringLiteral("enddate"), QStringLiteral("workdate"), QStringLiteral("xq"),
          QStringLiteral("source")}},
    };
    return all;
}

bool create(const QSqlDatabase &db, QString *error)
{
    // One transaction spans everything up to the version number, so a file never stays behind with
    // part of the tables.
    SqlTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.errorText();
        return false;
    }
    for (const Table &table : tables()) {
        if (!run(db, createStatement(table), error))
            return false;
    }
    // The tables of tables() have to exist by now, because addColumns() alters list.
    if (!createCalendarTables(db, error) || !createImportTables(db, error) ||
        !createTables(db, planPeriodTables(), error) || !addColumns(db, zoneColumns(), error) ||
        !createTables(db, subscriptionTables(), error))
        return false;
    if (!setVersion(db, CurrentVersion, error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.errorText();
        return false;
    }
    return true;
}

// Starting from 4, the first round adds zones and sets version 5, the second creates subscribedday
// and sets 6. If the second fails, the file is a complete version 5 and a later call can go on
// from there. With from equal to CurrentVersion nothing runs and the result is true.
bool upgrade(const QSqlDatabase &db, int from, QString *error)
{
    for (int version = from; version < CurrentVersion; ++version) {
        SqlTransaction transaction(db);
        if (!transaction.isActive()) {
            *error = transaction.errorText();
            return false;
        }
        // The step and its number are committed together; apart, an interruption between them
        // would make the next upgrade repeat a step whose tables already exist.
        if (!upgradeStep(db, version, error) || !setVersion(db, version + 1, error))
            return false;
        if (!transaction.commit()) {
            *error = transaction.errorText();
            return false;
        }
    }
    return true;
}

} // namespace DataSchema
