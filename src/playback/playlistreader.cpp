#include "playlistreader.h"

#include "localfilename.h"
#include "settings/gb18030codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct HeldLists
{
    QMutex mutex;
    QHash<QString, QStringList> lists;
};

HeldLists &heldLists()
{
    static HeldLists held;
    return held;
}

bool isUrl(const QString &entry)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(entry).hasMatch();
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin).isSpace())
        ++begin;
    return text.mid(begin);
}

// An entry is a file name, never a Qt resource path: ":x.wav" is a file in
// the playlist's folder. Only "/" begins an absolute Linux path.
QString absoluteEntry(QString entry, const QString &folder)
{
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (entry.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(entry);
    return QDir::cleanPath(folder + QLatin1Char('/') + entry);
}

// A trailing blank is part of a Linux name, so the entry is taken as written;
// only when no such file exists does a name without its trailing blanks (as a
// Windows program wrote it) take its place.
QString resolveEntry(const QString &written, const QString &folder)
{
    const QString entry = withoutLeadingBlanks(written);
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty() || isUrl(trimmed))
        return trimmed;
    const QString exact = absoluteEntry(entry, folder);
    if (trimmed.size() == entry.size() || LocalFileName::exists(exact))
        return exact;
    const QString withoutBlanks = absoluteEntry(trimmed, folder);
    return LocalFileName::exists(withoutBlanks) ? withoutBlanks : exact;
}

QString unescapeXml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

namespace PlaylistReader {

bool isPlaylist(const QString &path)
{
    return path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".wax"), Qt::CaseInsensitive);
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Gb18030Codec().decode(bytes);
}

QStringList m3uEntries(const QString &text, const QString &folder)
{
    QStringList result;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString &line : lines) {
        const QString entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith(QLatin1Char('#')))
            continue;
        result.append(resolveEntry(line, folder));
    }
    return result;
}

QStringList waxEntries(const QString &text, const QString &folder)
{
    // ASX files are often not well-formed XML, so the refs are picked out
    // directly: <ref href="..."/>, any case, quoted with " or ' or not at all.
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ref(
        QStringLiteral(R"re(<\s*ref\b[^>]*?\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>/]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString body = text;
    body.remove(comment);
    QStringList result;
    auto it = ref.globalMatch(body);
    while (it.hasNext()) {
        const auto match = it.next();
        QString href = match.captured(1);
        if (href.isEmpty())
            href = match.captured(2);
        if (href.isEmpty())
            href = match.captured(3);
        const QString entry = resolveEntry(unescapeXml(href), folder);
        if (!entry.isEmpty())
            result.append(entry);
    }
    return result;
}

void hold(const QString &path, const QStringList &entries)
{
    HeldLists &held = heldLists();
    QMutexLocker locker(&held.mutex);
    held.lists.insert(path, entries);
}

QStringList entries(const QString &path)
{
    {
        HeldLists &held = heldLists();
        QMutexLocker locker(&held.mutex);
        const auto found = held.lists.constFind(path);
        if (found != held.lists.cend())
            return *found;
    }
    // Opened by the bytes of its name on disk, which may be GBK.
    const int fd = ::open(LocalFileName::encode(path).constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    const QString text = decodeText(file.readAll());
    const QString folder = QFileInfo(path).absolutePath();
    if (path.endsWith(QLatin1String(".wax"), Qt::CaseInsensitive))
        return waxEntries(text, folder);
    return m3uEntries(text, folder);
}

} // namespace PlaylistReader
