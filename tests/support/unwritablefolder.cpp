/*
 * Blocks writing to a folder for the object's lifetime and then undoes it. The constructor picks
 * the method by effective user and afterwards tries to create a file, so isActive() reports what
 * really happens and not whether a call succeeded.
 */
#include "unwritablefolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

UnwritableFolder::UnwritableFolder(const QString &path)
    : m_path(path), m_permissions(QFile::permissions(path))
{
    if (geteuid() == 0) {
        m_immutable = setImmutable(true);
    } else {
        QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser |
                                                      QFile::WriteGroup | QFile::WriteOther));
    }
    m_active = refusesNewFiles();
}

UnwritableFolder::~UnwritableFolder()
{
    // The attribute goes first: permissions of an immutable folder cannot be changed.
    if (m_immutable)
        setImmutable(false);
    QFile::setPermissions(m_path, m_permissions);
}

bool UnwritableFolder::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first, so that only the immutable bit changes and other
    // attributes stay.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool UnwritableFolder::refusesNewFiles() const
{
    QFile probe(QDir(m_path).filePath(QStringLiteral(".write-probe")));
    // Any failure to open counts as refusal; a probe that does open is deleted again.
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}
