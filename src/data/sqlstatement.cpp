/*
 * Prepares, binds and runs the statement in the constructor, so a caller checks ok() first, steps
 * with next(), and then asks failed() to tell the end of the rows from an error.
 */
#include "sqlstatement.h"

#include "sqlconnection.h"

#include <QSqlError>

SqlStatement::SqlStatement(const QSqlDatabase &database, const QString &sql,
                           const QVariantList &values)
    : m_query(database)
{
    m_query.setForwardOnly(true);
    m_ok = m_query.prepare(sql);
    for (const QVariant &value : values)
        m_query.addBindValue(value);
    m_ok = m_ok && m_query.exec();
}

bool SqlStatement::busy() const
{
    return SqlConnection::isBusy(m_query.lastError());
}

QString SqlStatement::errorText() const
{
    return m_query.lastError().text();
}

bool SqlStatement::failed() const
{
    return m_query.lastError().isValid();
}
