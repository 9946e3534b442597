#pragma once

#include <QSqlDatabase>
#include <QString>

// A Qt SQL connection to one SQLite file under a name of its own, closed and
// removed when this object goes. Use from the thread that made it.
class SqlConnection final
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    SqlConnection(const QString &path, Mode mode);
    ~SqlConnection();
    Q_DISABLE_COPY_MOVE(SqlConnection)

    bool isOpen() const;
    QSqlDatabase database() const;
    QString errorText() const { return m_errorText; }

private:
    QString m_name;
    QString m_errorText;
};
