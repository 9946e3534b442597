/*
 * Keeps an SQLite data file locked with an exclusive transaction. hold() opens a connection under
 * a name of its own and begins the transaction; release(), also run by the destructor, finds the
 * connection by that name, rolls back and removes it.
 */
#include "datafilelock.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

DataFileLock::DataFileLock(const QString &path) : m_path(path)
{
    // Connection names are shared by the whole process, so each lock needs a different one.
    static QAtomicInteger<int> counter;
    m_name = QStringLiteral("data-file-lock-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

DataFileLock::~DataFileLock()
{
    release();
}

bool DataFileLock::hold()
{
    if (m_held)
        return true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_path);
        if (!db.open()) {
            qWarning() << "cannot open" << m_path << db.lastError().text();
            return false;
        }
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            qWarning() << "cannot lock" << m_path << query.lastError().text();
            return false;
        }
    }
    m_held = true;
    return true;
}

void DataFileLock::release()
{
    // Asks for the connection and not for m_held, so one left by a failed hold() is removed as
    // well.
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // Lives in a block of its own, because removeDatabase() needs every copy of the connection
        // gone.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (m_held)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_held = false;
}
