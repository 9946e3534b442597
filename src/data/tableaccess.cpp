/*
 * Stands between the groups of tables and the open file: run() makes a SqlStatement on the file's
 * connection, and the other methods deal with how it ended. A failed read goes to readFailed(),
 * which logs it unless the file was busy, a failed write to writeFailed(), which tells the
 * operator. Both put their text in m_lastError, so the later one replaces the earlier.
 */
#include "tableaccess.h"

#include "common/prompter.h"
#include "common/systemlog.h"
#include "sqltransaction.h"

#include <QCoreApplication>

TableAccess::TableAccess(const QString &path, Prompter *prompter, SystemLog *log)
    : m_file(std::make_unique<DatabaseFile>(path, prompter)), m_prompter(prompter), m_log(log)
{}

TableAccess::~TableAccess() = default;

SqlStatement TableAccess::run(const QString &sql, const QVariantList &values) const
{
    return SqlStatement(m_file->connection(), sql, values);
}

// *ok false means the question failed; *ok true with a false result means a table is missing. No
// name may be listed twice: two entries for one table find 1 row against a size of 2.
bool TableAccess::hasTables(const QStringList &names, bool *ok) const
{
    if (ok)
        *ok = false;
    if (!isReady())
        return false;
    QStringList placeholders;
    for (qsizetype i = 0; i < names.size(); ++i)
        placeholders << QStringLiteral("?");
    QVariantList values;
    for (const QString &name : names)
        values << name;
    SqlStatement tables = run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                             "'table' AND name IN (%1)")
                                  .arg(placeholders.join(QStringLiteral(", "))),
                              values);
    if (!tables.ok()) {
        readFailed(tables.errorText(), tables.busy());
        return false;
    }
    const bool has = tables.next() && tables.value(0).toInt() == names.size();
    if (ok)
        *ok = true;
    return has;
}

bool TableAccess::canWrite()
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

TableAccess::Result TableAccess::writeFailed(const QString &error)
{
    m_lastError = error;
    if (m_prompter)
        m_prompter->message(QCoreApplication::translate("Database", "无法保存到数据文件“%1”：%2")
                                .arg(path(), error));
    return Result::Failed;
}

TableAccess::Result TableAccess::commit(SqlTransaction &transaction)
{
    return transaction.commit() ? Result::Done : writeFailed(transaction.errorText());
}

void TableAccess::readFailed(const QString &error, bool busy) const
{
    m_lastError = error;
    m_lastReadBusy = busy;
    // A busy file is the caller's to report: it tries again and says so once.
    if (m_log && !busy)
        m_log->addLine(QStringLiteral("：读取数据文件失败：") + error);
}

// next() returns false after the last row and on an error alike, so the end of a loop proves
// nothing until failed() is asked. On an error *ok stays as the caller set it, which is why
// readList() sets it false at its start.
bool TableAccess::readEnded(const SqlStatement &select, bool *ok) const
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
