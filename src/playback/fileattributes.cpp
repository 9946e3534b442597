#include "fileattributes.h"

#include "localfilename.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace FileAttributes {

namespace {

bool isHiddenName(const char *leaf)
{
    return leaf[0] == '.';
}

const char *leafOf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

quint32 linkAttributes(int dirFd, const char *name)
{
    struct stat target
    {};
    quint32 word = ReparsePoint;
    if (fstatat(dirFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode))
        word |= Directory;
    else
        word |= Archive;
    return word;
}

} // namespace

std::optional<quint32> attributeword(int dirFd, const char *name)
{
    struct stat entry
    {};
    if (fstatat(dirFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;

    quint32 word = 0;
    if (S_ISLNK(entry.st_mode))
        word = linkAttributes(dirFd, name);
    else if (S_ISDIR(entry.st_mode))
        word = Directory;
    else
        word = Archive;

    // Hidden matters only for folders; files are judged by name. Linux folders
    // have no read-only attribute: one we may read but not write (a read-only
    // share) is a plain folder, and scanned like any other.
    if (word == Directory && isHiddenName(leafOf(name)))
        word |= Hidden;
    return word;
}

std::optional<quint32> attributeword(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QByteArray encoded = LocalFileName::encode(path);
    return attributeword(AT_FDCWD, encoded.constData());
}

} // namespace FileAttributes
