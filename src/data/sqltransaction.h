#pragma once

#include <QSqlDatabase>
#include <QString>

// A write transaction that rolls back unless committed. It takes the write
// lock at once (BEGIN IMMEDIATE), so a check made inside it still holds when
// the change is stored.
class SqlTransaction final
{
public:
    explicit SqlTransaction(const QSqlDatabase &db);
    ~SqlTransaction();
    Q_DISABLE_COPY_MOVE(SqlTransaction)

    bool isActive() const { return m_active; }
    bool commit();
    QString errorText() const { return m_errorText; }

private:
    bool run(const QString &statement);

    QSqlDatabase m_db;
    bool m_active = false;
    QString m_errorText;
};
