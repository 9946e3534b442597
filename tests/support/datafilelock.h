#pragma once

#include <QString>

// Another program holding data.dat: a second SQLite connection inside
// BEGIN EXCLUSIVE, so every other reader and writer gets "database is
// locked" until release(). Released when this object goes.
class DataFileLock final
{
public:
    explicit DataFileLock(const QString &path);
    ~DataFileLock();
    Q_DISABLE_COPY_MOVE(DataFileLock)

    // False (with the reason printed) when the lock could not be taken.
    bool hold();
    void release();
    bool isHeld() const { return m_held; }

private:
    QString m_path;
    QString m_name;
    bool m_held = false;
};
