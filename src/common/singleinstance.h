#pragma once

#include <QString>

// One running bell program per program folder. The lock is an advisory
// flock() on a file in the folder: the kernel drops it when the process ends
// in any way, so a crashed run never blocks the next start, and the lock file
// itself may stay behind harmlessly.
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock (or already held it). False
    // when another running process holds it. A folder where no lock file can
    // be made does not stop the program: it then runs unguarded.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    QString lockFilePath() const { return m_path; }

    static QString lockFileName();

private:
    QString m_path;
    int m_fd = -1;
};
