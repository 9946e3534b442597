/*
 * Mounts a size-limited tmpfs over a temporary folder and controls its free space through one
 * filler file. Filling appends to that file until a write fails; leaving room fills first and then
 * cuts the tail, so the result doesn't depend on how full the disk was before.
 */
#include "smalldisk.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid() || ::geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("bell-small-disk", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, options.constData()) == 0;
    m_filler = m_dir.filePath(QStringLiteral(".filler"));
}

SmallDisk::~SmallDisk()
{
    // Lazy detaching works even while a file on the disk is still open, and it comes before
    // m_dir's own destructor removes the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::skipMessage()
{
    return QStringLiteral("a small file system needs root to mount a tmpfs");
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_filler).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(BlockBytes, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // errno still belongs to the write that ended the loop; the smaller writes below would replace
    // it.
    const bool full = errno == ENOSPC;
    // A last part of a block may still fit.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
    return full;
}

bool SmallDisk::leave(qint64 bytes)
{
    if (!fill())
        return false;
    const qint64 size = QFile(m_filler).size();
    // For 10000 bytes this gives 2 blocks, so 8192 bytes are cut.
    const qint64 blocks = bytes / BlockBytes;
    return ::truncate(QFile::encodeName(m_filler).constData(),
                      std::max<qint64>(0, size - blocks * BlockBytes)) == 0;
}

void SmallDisk::empty()
{
    QFile::remove(m_filler);
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info
    {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}
