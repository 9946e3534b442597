#include "sqlconnection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {

QString uniqueName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("bell-data-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Another program (or a copy being made) may hold the file for a moment;
// wait that long rather than fail, but never keep the window waiting longer.
constexpr int BusyTimeoutMs = 2000;

} // namespace

SqlConnection::SqlConnection(const QString &path, Mode mode) : m_name(uniqueName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        m_errorText = db.lastError().text();
}

SqlConnection::~SqlConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlConnection::isOpen() const
{
    return database().isOpen();
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
