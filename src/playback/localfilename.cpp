/*
 * Converts file names between text and the bytes on disk, trying UTF-8 first and GB18030 second.
 * decode judges the bytes alone; encode asks the file system part by part, and exists checks
 * whatever bytes encode picks.
 */
#include "localfilename.h"

#include "settings/gb18030codec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <sys/stat.h>

namespace {

bool entryExists(const QByteArray &path)
{
    struct stat info
    {};
    // lstat does not follow links, so a dangling link still counts as an entry.
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

namespace LocalFileName {

std::optional<QString> decode(const QByteArray &name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(name);
    if (!utf8.hasError())
        return text;
    Gb18030Codec codec;
    bool clean = false;
    const QString gb = codec.decode(name, &clean);
    // Encoding back must give the same bytes, or the text would not name the file again.
    if (clean && codec.encode(gb) == name)
        return gb;
    return std::nullopt;
}

QByteArray encode(const QString &path)
{
    const QByteArray utf8 = QFile::encodeName(path);
    if (!path.startsWith(QLatin1Char('/')) || entryExists(utf8))
        return utf8;
    Gb18030Codec codec;
    QByteArray resolved;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        resolved += '/';
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        const QByteArray asUtf8 = QFile::encodeName(part);
        if (entryExists(resolved + asUtf8)) {
            resolved += asUtf8;
            continue;
        }
        const QByteArray asGb = codec.encode(part);
        // One part found in neither form gives up the whole mixed path.
        if (asGb == asUtf8 || !entryExists(resolved + asGb))
            return utf8;
        resolved += asGb;
    }
    return resolved;
}

bool exists(const QString &path)
{
    struct stat info
    {};
    return ::stat(encode(path).constData(), &info) == 0;
}

} // namespace LocalFileName
