/*
 * Writes the bytes to a temporary file in the target's own folder and swaps it in by a rename, so
 * that a reader finds either the old content or the new. write() checks an existing target,
 * creates the temporary file, copies mode and owner, then writes, syncs, measures, closes and
 * renames. A failure up to the rename returns the name of its step with the errno, and a temporary
 * file already created is unlinked.
 */
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WholeFile::Result failure(const char *step, int error)
{
    return {false, error,
            QStringLiteral("%1: %2").arg(QString::fromLatin1(step),
                                         QString::fromLocal8Bit(std::strerror(error)))};
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    // write() may take only part of the bytes, so each round goes on where the last one ended.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of 0 bytes sets no errno. Reporting it as a full disk ends the loop and gives
        // the caller a usable error.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Where the bytes really go: the file a symbolic link names.
QString realTarget(const QString &path)
{
    // A rename onto the link's own path would replace the link and leave the file behind it
    // unchanged.
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

// A new file beside target, under a name of its own; a new file gets the
// usual permissions (0666 less the umask, applied by the kernel).
int createBeside(const QFileInfo &target, QByteArray &name)
{
    // The name is the target's with a leading dot and eight hex digits, such as
    // .plan.ini.0000beef. O_EXCL refuses a name already in use, and only that case is tried again
    // with a new number; other errors return at once with errno set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(QDir(target.absolutePath())
                                     .filePath(QStringLiteral(".%1.%2")
                                                   .arg(target.fileName())
                                                   .arg(QRandomGenerator::global()->generate(), 8,
                                                        16, QLatin1Char('0'))));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool WholeFile::Result::diskFull() const
{
    return error == ENOSPC || error == EDQUOT;
}

WholeFile::Result WholeFile::write(const QString &path, const QByteArray &bytes)
{
    const QString target = realTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    bool existed = false;
    struct stat old
    {};
    // When stat() fails the target counts as new, and no mode or owner is copied.
    if (::stat(targetName.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return failure("open", EISDIR);
        // A rename needs rights on the folder, not on the file, so without this check a read-only
        // file would be replaced.
        if (::access(targetName.constData(), W_OK) != 0)
            return failure("open", errno);
        existed = true;
    }

    const QFileInfo info(target);
    QByteArray temporary;
    const int fd = createBeside(info, temporary);
    if (fd < 0)
        return failure("create", errno);
    auto abandon = [&](const char *step) {
        // Saved first, because close() and unlink() may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(step, error);
    };
    // The new file takes the old one's place with its permissions and, where
    // we may give it away (root), its owner.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon("chmod");
    if (existed && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return abandon("chown");
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return abandon("write");
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0)
        return abandon("sync");
    struct stat written
    {};
    if (::fstat(fd, &written) != 0)
        return abandon("stat");
    if (written.st_size != bytes.size()) {
        errno = EIO;
        return abandon("size");
    }
    // abandon() does not fit from here on: on Linux the descriptor is gone even when close()
    // fails, and a second close() could hit one that another thread has just opened.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure("close", error);
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure("rename", error);
    }
    // The rename itself lives in the folder: sync it too, where that can be done.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a failed sync of the folder does not turn the result
    // into a failure.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, 0, {}};
}
