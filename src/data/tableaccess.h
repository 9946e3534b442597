#pragma once

#include "databasefile.h"
#include "dataresult.h"
#include "sqlstatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Prompter;
class SqlTransaction;
class SystemLog;

// What every group of tables of data.dat shares: the open file, statements
// run on it with their values bound, reads copied out whole, and failures
// made visible (a read in the log, a write to the operator). Database owns
// one; the tables it hands out (calendar, plan periods) run on it.
class TableAccess final
{
public:
    using Status = DatabaseFile::Status;
    using Result = DataResult;

    TableAccess(const QString &path, Prompter *prompter, SystemLog *log);
    ~TableAccess();
    Q_DISABLE_COPY_MOVE(TableAccess)

    DatabaseFile &file() { return *m_file; }
    const DatabaseFile &file() const { return *m_file; }
    Status status() const { return m_file->status(); }
    bool isReady() const { return status() == Status::Ready; }
    QString path() const { return m_file->path(); }
    SystemLog *log() const { return m_log; }

    SqlStatement run(const QString &sql, const QVariantList &values) const;
    // Whether the file holds every one of the tables (an older file may lack
    // them). *ok false, and the reason logged, when the file could not be asked.
    bool hasTables(const QStringList &names, bool *ok = nullptr) const;
    // Every row of one SELECT, each made into an item by readRow. When the
    // file could not be read the list is empty, *ok false and the reason logged.
    template<typename Item>
    QList<Item> readList(const QString &sql, const QVariantList &values,
                         Item (*readRow)(const SqlStatement &), bool *ok = nullptr) const;

    // False, the operator told why, when the file takes no writes.
    bool canWrite();
    Result writeFailed(const QString &error);
    Result commit(SqlTransaction &transaction);
    void readFailed(const QString &error, bool busy) const;
    // After the last row: a row that could not be stepped to fails the whole read.
    bool readEnded(const SqlStatement &select, bool *ok) const;

    QString lastError() const { return m_lastError; }
    bool lastReadBusy() const { return m_lastReadBusy; }
    void forgetReadBusy() { m_lastReadBusy = false; }

private:
    std::unique_ptr<DatabaseFile> m_file;
    Prompter *m_prompter;
    SystemLog *m_log;
    mutable QString m_lastError;
    mutable bool m_lastReadBusy = false;
};

template<typename Item>
QList<Item> TableAccess::readList(const QString &sql, const QVariantList &values,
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
