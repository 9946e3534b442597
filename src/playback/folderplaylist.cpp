#include "folderplaylist.h"

#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/clock.h"
#include "common/savefailures.h"
#include "common/systemlog.h"
#include "common/wholefile.h"
#include "fileattributes.h"
#include "localfilename.h"
#include "playlistreader.h"
#include "settings/gb18030codec.h"

#include <QFile>
#include <QSet>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr std::mt19937::result_type RandomSeed = 20260915;

FolderPlaylist::RandomSource defaultRandomSource()
{
    return [engine = std::mt19937(RandomSeed)]() mutable {
        // 24 random bits give every float step of [0, 1), never 1 itself.
        return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);
    };
}

// Nearest integer, an exact half going to the even neighbour.
qint64 roundHalfEven(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    const qint64 twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

struct DirectoryEntry
{
    QString name;
    QByteArray rawName;
    unsigned char type;
    bool readable; // the name is UTF-8 or GB18030, so name opens it again
    // A GBK name whose text an entry with a UTF-8 name has too: the text opens
    // that other file, never this one.
    bool shadowed = false;
};

// Linux lists a folder in no particular order; "in order" means by name, the
// way a Windows (NTFS) listing comes: letters compared without regard to case.
bool listedBefore(const DirectoryEntry &a, const DirectoryEntry &b)
{
    const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.rawName < b.rawName;
}

std::vector<DirectoryEntry> listFolder(DIR *dir)
{
    std::vector<DirectoryEntry> entries;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray raw(entry->d_name);
        const std::optional<QString> name = LocalFileName::decode(raw);
        entries.push_back(
            {name.value_or(QFile::decodeName(raw)), raw, entry->d_type, name.has_value()});
    }
    QSet<QByteArray> rawNames;
    for (const DirectoryEntry &entry : entries)
        rawNames.insert(entry.rawName);
    for (DirectoryEntry &entry : entries) {
        const QByteArray asUtf8 = QFile::encodeName(entry.name);
        entry.shadowed = entry.readable && entry.rawName != asUtf8 && rawNames.contains(asUtf8);
    }
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

bool isPlainFolder(int dirFd, const DirectoryEntry &entry)
{
    if (entry.type != DT_DIR && entry.type != DT_UNKNOWN)
        return false;
    const std::optional<quint32> word =
        FileAttributes::attributeword(dirFd, entry.rawName.constData());
    return word && *word == FileAttributes::Directory;
}

} // namespace

FolderPlaylist::FolderPlaylist(const AppState &state, Clock &clock, SystemLog &log)
    : m_state(state), m_clock(clock), m_log(log), m_random(defaultRandomSource())
{}

QString FolderPlaylist::makeplaylist(const QString &target)
{
    m_folderFiles.clear();
    QString folder = target;
    if (folder.size() > 1 &&
        (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    scanfolder(folder);
    m_playlistPath = nextPlaylistPath();
    if (m_state.PlayInOrder == 0)
        shuffleplaylist();

    QString result;
    // The player takes the list from memory; the file is a copy to read.
    PlaylistReader::hold(m_playlistPath, m_folderFiles);
    const bool written = writePlaylist();
    if (m_folderFiles.isEmpty()) {
        m_log.addLine(QStringLiteral("：") + folder + QStringLiteral(" 未发现音乐文件！"));
    } else {
        if (!written)
            m_log.addLine(QStringLiteral("：") + m_playlistPath + QStringLiteral(" 写入失败！"));
        result = m_playlistPath;
    }
    m_folderFiles.clear();
    return result;
}

QString FolderPlaylist::nextPlaylistPath() const
{
    const QString first = AppPaths::join(AppPaths::programFolder(), QStringLiteral("temp1.m3u"));
    if (m_playlistPath != first)
        return first;
    return AppPaths::join(AppPaths::programFolder(), QStringLiteral("temp2.m3u"));
}

bool FolderPlaylist::writePlaylist() const
{
    // GB18030, a superset of code page 936: nothing is lost and the Windows
    // program reads it too. A name holding a line break fits no line of the
    // file; it plays from the list in memory all the same.
    QString text;
    for (const QString &file : m_folderFiles) {
        if (!file.contains(QLatin1Char('\r')) && !file.contains(QLatin1Char('\n')))
            text += file + QStringLiteral("\r\n");
    }
    const WholeFile::Result result = WholeFile::write(m_playlistPath, Gb18030Codec().encode(text));
    if (!result.ok)
        SaveFailures::report(m_playlistPath, result.reason, result.diskFull());
    return result.ok;
}

void FolderPlaylist::scanfolder(const QString &folder)
{
    DIR *dir = opendir(LocalFileName::encode(folder).constData());
    if (!dir)
        return;
    QStringList subfolders;
    for (const DirectoryEntry &entry : listFolder(dir)) {
        const QString name = trimname(entry.name);
        // The path keeps the entry's real name: on Linux a name may end in a blank.
        const QString path = AppPaths::join(folder, entry.name);
        const bool folderEntry = isPlainFolder(dirfd(dir), entry) && name != QLatin1String(".") &&
                                 name != QLatin1String("..");
        if (!folderEntry && !scanfilter(name))
            continue;
        if (!entry.readable) {
            m_log.addLine(QStringLiteral("：") + path +
                          QStringLiteral(" 的名字既不是UTF-8也不是GBK编码，无法播放！"));
        } else if (entry.shadowed) {
            m_log.addLine(QStringLiteral("：") + path +
                          QStringLiteral(" 的GBK编码名字与一个UTF-8编码的文件相同，无法播放！"));
        } else if (folderEntry) {
            if (subfolders.size() < MaxSubfolders)
                subfolders << path;
        } else {
            m_folderFiles << path;
        }
    }
    closedir(dir);

    if (m_state.IncludeSubfolders == 1) {
        for (const QString &subfolder : std::as_const(subfolders))
            scanfolder(subfolder);
    }
}

bool FolderPlaylist::scanfilter(const QString &name)
{
    const QString last4 = name.right(4).toLower();
    return last4 == QLatin1String(".mid") || last4 == QLatin1String(".wav") ||
           last4 == QLatin1String(".mp3") || name.right(5).toLower() == QLatin1String(".midi");
}

QString FolderPlaylist::trimname(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == QChar(0) || text.at(end - 1) == QLatin1Char(' ')))
        --end;
    return text.left(end);
}

void FolderPlaylist::shuffleplaylist()
{
    // The day is read once: asking the clock for the date per entry costs
    // more than the whole swap.
    const int day = m_clock.currentDate().day();
    const qint64 n = m_folderFiles.size();
    for (qint64 i = 0; i < n; ++i) {
        const qint64 p = randomslot(day);
        const qint64 j = roundHalfEven(p * (n - 1), 100);
        m_folderFiles.swapItemsAt(i, j);
    }
}

qint16 FolderPlaylist::randomslot()
{
    return randomslot(m_clock.currentDate().day());
}

qint16 FolderPlaylist::randomslot(int dayOfMonth)
{
    const qint64 a = roundHalfEven(qint64(dayOfMonth) * 10, 32);
    const double r = static_cast<double>(m_random());
    // Exact in double: r has 24 bits and a * 10 at most 100.
    return static_cast<qint16>(std::floor(static_cast<double>(a) * r * 10.0));
}
