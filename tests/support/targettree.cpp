/*
 * Builds a throwaway program folder on disk for tests and points AppPaths at it for as long as the
 * object lives. The constructor saves the former folder and the destructor puts it back, so trees
 * must end in the reverse order of their making. The creating methods resolve a relative name
 * through path(), make the entry and return its absolute path. Text crosses between QString and
 * GB18030 through one iconv helper, shared by the ini writer, the byte-named files and the
 * playlist reader.
 */
#include "targettree.h"

#include "common/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <ftw.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when iconv does not know the pair of encodings, the same result as for
// empty input.
QByteArray convert(const QByteArray &input, const char *to, const char *from)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray in = input;
    // Room for four bytes out for each byte in, plus 16: a 3-byte input gets 28 bytes, so the
    // single iconv call does not run out of space.
    QByteArray out(in.size() * 4 + 16, '\0');
    char *inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char *outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // iconv lowers outLeft by what it wrote. One Chinese character of 3 UTF-8 bytes becomes 2
    // bytes, outLeft falls from 28 to 26, and 2 bytes are kept.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

} // namespace

TargetTree::TargetTree() : m_previousProgramFolder(AppPaths::programFolder())
{
    AppPaths::setProgramFolder(m_dir.path());
}

TargetTree::~TargetTree()
{
    // Without the write bit a folder's entries cannot be deleted, so it comes back before the walk
    // below.
    for (const QString &folder : std::as_const(m_readOnlyFolders))
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
    AppPaths::setProgramFolder(m_previousProgramFolder);
    // By bytes: QTemporaryDir cannot remove names that are not UTF-8.
    ::nftw(
        QFile::encodeName(root()).constData(),
        [](const char *path, const struct stat *, int, FTW *) {
            ::remove(path); // what cannot be removed is left to QTemporaryDir
            // Zero keeps the walk going. FTW_DEPTH hands over a folder after its contents, so it
            // is already empty when removed; FTW_PHYS does not follow links, so their targets
            // outside the tree survive.
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

QString TargetTree::path(const QString &relative) const
{
    return AppPaths::join(m_dir.path(), relative);
}

QString TargetTree::file(const QString &relative, const QByteArray &content)
{
    const QString absolute = path(relative);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    QFile out(absolute);
    if (out.open(QIODevice::WriteOnly))
        out.write(content);
    return absolute;
}

QString TargetTree::gbkFile(const QString &relative, const QByteArray &content)
{
    // The path is put together as bytes because QFile would encode the names itself, not in
    // GB18030.
    QByteArray bytes = QFile::encodeName(root());
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bytes += '/' + toGb18030(parts.at(i));
        // For "a/b.wav" only "a" is made as a folder; the last part is the file opened below. A
        // folder that exists already is no obstacle, as the result is ignored.
        if (i + 1 < parts.size())
            ::mkdir(bytes.constData(), 0755);
    }
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (::write(fd, content.constData(), size_t(content.size())) != content.size())
            qWarning("cannot write %s", bytes.constData());
        ::close(fd);
    }
    return path(relative);
}

QString TargetTree::folder(const QString &relative)
{
    const QString absolute = path(relative);
    QDir().mkpath(absolute);
    return absolute;
}

QString TargetTree::link(const QString &relative, const QString &target)
{
    const QString absolute = path(relative);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    QFile::link(target, absolute);
    return absolute;
}

QString TargetTree::readOnlyFolder(const QString &relative)
{
    const QString absolute = folder(relative);
    // Qt sets the owner's write bit when either flag is present, so both have to go.
    QFile::setPermissions(absolute, QFile::permissions(absolute) &
                                        ~(QFileDevice::WriteOwner | QFileDevice::WriteUser));
    m_readOnlyFolders.prepend(absolute);
    return absolute;
}

QString TargetTree::writeIni(const QString &text)
{
    QFile out(iniPath());
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(toGb18030(text));
    return iniPath();
}

QByteArray TargetTree::toGb18030(const QString &text)
{
    return convert(text.toUtf8(), "GB18030", "UTF-8");
}

QString TargetTree::fromGb18030(const QByteArray &bytes)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", "GB18030"));
}

QStringList TargetTree::playlistLines(const QString &playlistPath)
{
    QFile in(playlistPath);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot open>")};
    const QString text = fromGb18030(in.readAll());
    // An empty playlist has no lines and is not a line-end error.
    if (text.isEmpty())
        return {};
    // "a\r\nb" fails the first test. "a\r\nb\n" fails too: it has two LF but one CR LF.
    if (!text.endsWith(QLatin1String("\r\n")) ||
        text.count(QLatin1Char('\n')) != text.count(QLatin1String("\r\n")))
        return {QStringLiteral("<bad line ends>")};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends in CR LF, so the split leaves an empty piece after the last line.
    lines.removeLast();
    return lines;
}
