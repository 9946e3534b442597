/*
 * Opens one SQLite file under a connection name of its own and removes that connection again on
 * destruction. The object stores just the name and looks the QSqlDatabase handle up when needed. A
 * failed open leaves its text in m_errorText.
 */
#include "sqlconnection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {

QString uniqueName()
{
    // Qt replaces a connection added under a name already in use, so each object needs a different
    // one; the atomic counter ensures that across threads.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("bell-data-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Another program (or a copy being made) may hold the file for a moment;
// wait that long rather than fail, but never keep the window waiting longer.
int s_busyTimeoutMs = 2000;

constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;

} // namespace

int SqlConnection::busyTimeout()
{
    return s_busyTimeoutMs;
}

void SqlConnection::setBusyTimeout(int milliseconds)
{
    s_busyTimeoutMs = qMax(0, milliseconds);
}

bool SqlConnection::isBusy(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    bool ok = false;
    // The low byte is the primary code: 261 & 0xff is 5, busy.
    const int code =
        error.nativeErrorCode().toInt(&ok) & 0xff; // extended codes keep the primary one
    if (ok && (code == SqliteBusy || code == SqliteLocked))
        return true;
    // Reached when the code is not a number or is another one; the message text then decides.
    return error.databaseText().contains(QLatin1String("database is locked")) ||
           error.databaseText().contains(QLatin1String("database table is locked"));
}

SqlConnection::SqlConnection(const QString &path, Mode mode, int busyTimeoutMs)
    : m_name(uniqueName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A negative argument selects the shared default; 0 means no waiting.
    const int wait = busyTimeoutMs < 0 ? s_busyTimeoutMs : busyTimeoutMs;
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(wait);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        m_errorText = db.lastError().text();
}

SqlConnection::~SqlConnection()
{
    {
        // The inner block ends the handle's life before removeDatabase(), which must not run while
        // a handle to the connection exists. false looks the connection up without opening it.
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
