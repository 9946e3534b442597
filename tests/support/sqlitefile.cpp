/*
 * Gives tests plain SQL access to an SQLite file through connections that last for one call.
 * Writing needs a read-write connection, reading uses a read-only one, and failures are printed as
 * warnings with the SQL or path concerned.
 */
#include "sqlitefile.h"

#include "data/sqlconnection.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace SqliteFile {

bool exec(const QString &path, const QStringList &statements)
{
    SqlConnection connection(path, SqlConnection::Mode::ReadWrite);
    if (!connection.isOpen()) {
        qWarning() << "cannot open" << path << connection.errorText();
        return false;
    }
    // No transaction is begun here, so this function doesn't undo the statements that ran before a
    // failing one.
    for (const QString &statement : statements) {
        QSqlQuery query(connection.database());
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

QList<QVariantList> rows(const QString &path, const QString &sql)
{
    QList<QVariantList> result;
    SqlConnection connection(path, SqlConnection::Mode::ReadOnly);
    QSqlQuery query(connection.database());
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        // A failed query returns an empty list, just like one without matches; only the warning
        // tells them apart.
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

QStringList column(const QString &path, const QString &sql)
{
    QStringList values;
    for (const QVariantList &row : rows(path, sql))
        values << row.value(0).toString();
    return values;
}

} // namespace SqliteFile
