/*
 * Sorts the file at a path into one State, asking the cheap and harmless questions first.
 * inspect() consults the file system, then the first 100 bytes, and only a file with a complete
 * SQLite header is handed to the engine. A leftover journal is dealt with before the read-only
 * look, because that needs a writable connection. inspectDatabase() then goes from the general to
 * the particular: integrity, version, whether there are objects, and at last tables and columns.
 * The first check that fails decides the State.
 */
#include "datafile.h"

#include "dataschema.h"
#include "sqlconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace DataFile {
namespace {

const QByteArray &sqliteHeader()
{
    // The length is given because the 16th byte, a NUL, belongs to the signature; a length found
    // from the text would stop at 15.
    static const QByteArray header("SQLite format 3\0", 16);
    return header;
}

Report report(State state, const QString &detail = QString(), int userVersion = 0)
{
    return {state, userVersion, detail};
}

// A write cut short (power loss) leaves a journal beside the file. A
// read-only connection cannot roll it back and would call the file damaged,
// so let the engine restore the last committed state first.
void finishInterruptedWrite(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (!journal.exists() || journal.size() == 0)
        return;
    SqlConnection connection(path, SqlConnection::Mode::ReadWrite);
    // SQLite rolls a hot journal back at the first read of the database, so the query is run for
    // that effect and its result is ignored.
    if (connection.isOpen())
        QSqlQuery(connection.database()).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// The first column of every row of a statement; *error set when it fails,
// *busy too when it failed only because another program holds the file.
QStringList column(const QSqlDatabase &db, const QString &statement, QString *error,
                   bool *busy = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList values;
    if (!query.exec(statement)) {
        *error = query.lastError().text();
        if (busy)
            *busy = SqlConnection::isBusy(query.lastError());
        return values;
    }
    while (query.next())
        values << query.value(0).toString();
    return values;
}

QSet<QString> lowerCase(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(name.toLower());
    return set;
}

// True when the table has every column we use and rows we can order by rowid.
bool tableFits(const QSqlDatabase &db, const DataSchema::Table &table)
{
    QString error;
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name)))
        return false;
    QStringList names;
    while (info.next())
        names << info.value(1).toString();
    const QSet<QString> have = lowerCase(names);
    for (const QString &wanted : table.columns) {
        if (!have.contains(wanted.toLower()))
            return false;
    }
    // LIMIT 0 fetches nothing; the statement only has to compile, which it does not for a table
    // made WITHOUT ROWID.
    column(db, QStringLiteral("SELECT rowid FROM \"%1\" LIMIT 0").arg(table.name), &error);
    return error.isEmpty();
}

Report inspectDatabase(const QString &path)
{
    SqlConnection connection(path, SqlConnection::Mode::ReadOnly);
    if (!connection.isOpen())
        return report(State::Damaged, connection.errorText());
    const QSqlDatabase db = connection.database();

    QString error;
    bool busy = false;
    const QStringList check = column(db, QStringLiteral("PRAGMA quick_check"), &error, &busy);
    // A lock fills error as well, so busy must be tested before error, or a locked file would be
    // reported as damaged.
    if (busy)
        return report(State::Busy, error);
    if (!error.isEmpty() || check != QStringList{QStringLiteral("ok")})
        return report(State::Damaged, error.isEmpty() ? check.join(QLatin1Char(' ')) : error);

    // With no row, value(0) gives an empty text and so version 0. A failure here leaves error set,
    // and the check after the next query reports it.
    const int version = column(db, QStringLiteral("PRAGMA user_version"), &error).value(0).toInt();
    if (version > DataSchema::CurrentVersion)
        return report(State::NewerVersion, QString(), version);

    const QStringList objects =
        column(db, QStringLiteral("SELECT name FROM sqlite_master"), &error, &busy);
    if (busy)
        return report(State::Busy, error);
    if (!error.isEmpty())
        return report(State::Damaged, error);
    // Indexes, views and triggers count as objects too: a database holding just a view is not
    // Empty and ends as ForeignTables.
    if (objects.isEmpty())
        return report(State::Empty, QString(), version);

    const QSet<QString> tableNames = lowerCase(
        column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &error));
    for (const DataSchema::Table &table : DataSchema::tables()) {
        // tableNames is in lower case, so the names in DataSchema::tables() have to be lower case
        // for this lookup.
        if (!tableNames.contains(table.name) || !tableFits(db, table))
            return report(State::ForeignTables, table.name, version);
    }
    return report(State::Usable, QString(), version);
}

} // namespace

Report inspect(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links. A link whose target is gone must not count as Missing, where a file
    // would be created; it falls through to Unreadable.
    if (!info.exists() && !info.isSymLink())
        return report(State::Missing);
    if (!info.isFile())
        return report(State::Unreadable, QStringLiteral("not a regular file"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report(State::Unreadable, file.errorString());
    const QByteArray head = file.read(100);
    const qint64 size = file.size();
    // Closed before the engine opens the file: on POSIX, closing any descriptor of a file drops
    // the locks the process holds on it.
    file.close();

    if (size == 0)
        return report(State::Empty);
    if (!head.startsWith(sqliteHeader()))
        return report(State::NotADatabase);
    if (head.size() < 100)
        return report(State::Damaged, QStringLiteral("truncated header"));

    finishInterruptedWrite(path);
    return inspectDatabase(path);
}

} // namespace DataFile
