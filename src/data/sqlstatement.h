#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// One prepared statement of data.dat, its values bound in order and run at
// once; rows are read forward only.
class SqlStatement final
{
public:
    SqlStatement(const QSqlDatabase &database, const QString &sql, const QVariantList &values);

    bool ok() const { return m_ok; }
    bool busy() const;
    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }
    const QSqlQuery &query() const { return m_query; }
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QString errorText() const;
    // True once stepping to a row failed (after the last next()).
    bool failed() const;

private:
    QSqlQuery m_query;
    bool m_ok = false;
};
