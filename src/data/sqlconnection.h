#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// A Qt SQL connection to one SQLite file under a name of its own, closed and
// removed when this object goes. Use from the thread that made it.
class SqlConnection final
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    // busyTimeoutMs below 0: busyTimeout().
    SqlConnection(const QString &path, Mode mode, int busyTimeoutMs = -1);
    ~SqlConnection();
    Q_DISABLE_COPY_MOVE(SqlConnection)

    // How long a statement waits for another program's lock on the file
    // before it fails as busy. Applies to connections made afterwards.
    static int busyTimeout();
    static void setBusyTimeout(int milliseconds);
    // True when error says the file is held by another connection or program
    // (busy or locked), that is: the same statement may work a moment later.
    static bool isBusy(const QSqlError &error);

    bool isOpen() const;
    QSqlDatabase database() const;
    QString errorText() const { return m_errorText; }

private:
    QString m_name;
    QString m_errorText;
};
