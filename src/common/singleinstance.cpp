#include "singleinstance.h"

#include "apppaths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &programFolder)
    : m_path(AppPaths::join(programFolder, lockFileName()))
{}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing drops the flock
}

QString SingleInstance::lockFileName()
{
    return QStringLiteral(".zorvane-bell.lock");
}

bool SingleInstance::tryLock()
{
    if (m_fd >= 0)
        return true;
    // O_CLOEXEC: programs started by the schedule must not inherit the lock
    // and keep it after the bell program has ended.
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool heldByOther = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldByOther;
    }
    m_fd = fd;
    return true;
}
