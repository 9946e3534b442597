#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WholeFile::Result failure(const char *step, int error)
{
    return {false, error,
            QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(error)))};
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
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
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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
    mode_t mode = 0666 & ~currentUmask();
    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return failure("open", EISDIR);
        if (::access(targetName.constData(), W_OK) != 0)
            return failure("open", errno);
        mode = old.st_mode & 07777;
    }

    const QFileInfo info(target);
    QByteArray temporary =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QStringLiteral(".") + info.fileName() +
                                                             QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("create", errno);
    auto abandon = [&](const char *step) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(step, error);
    };
    if (::fchmod(fd, mode) != 0)
        return abandon("chmod");
    // Only root may give a file away; for anyone else the owner is already right.
    if (old.st_nlink > 0 && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return abandon("chown");
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return abandon("write");
    if (::fsync(fd) != 0)
        return abandon("sync");
    struct stat written {};
    if (::fstat(fd, &written) != 0)
        return abandon("stat");
    if (written.st_size != bytes.size()) {
        errno = EIO;
        return abandon("size");
    }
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
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, 0, {}};
}
