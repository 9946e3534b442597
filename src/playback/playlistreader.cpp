#include "playlistreader.h"

#include "settings/gb18030codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

bool isUrl(const QString &entry)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(entry).hasMatch();
}

QString resolveEntry(QString entry, const QString &folder)
{
    entry = entry.trimmed();
    if (entry.isEmpty() || isUrl(entry))
        return entry;
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(entry))
        return QDir::cleanPath(entry);
    return QDir::cleanPath(QDir(folder).filePath(entry));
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
        result.append(resolveEntry(entry, folder));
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

QStringList entries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeText(file.readAll());
    const QString folder = QFileInfo(path).absolutePath();
    if (path.endsWith(QLatin1String(".wax"), Qt::CaseInsensitive))
        return waxEntries(text, folder);
    return m3uEntries(text, folder);
}

} // namespace PlaylistReader
