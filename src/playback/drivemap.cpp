/*
 * Swaps the drive prefix of a Windows path for a Linux folder named in the settings. read() fills
 * one slot per letter, index() finds the slot for lookups and changes alike, and resolve() joins
 * the folder to the text after the colon.
 */
#include "drivemap.h"

#include "common/apppaths.h"
#include "playtarget.h"
#include "settings/inifile.h"

namespace {

constexpr char16_t FirstLetter = u'C';
// Equals the size of m_folders, which is indexed with no further check.
constexpr int LetterCount = 24;

} // namespace

DriveMap DriveMap::read(const IniFile &settings)
{
    QStringList keys;
    for (int i = 0; i < LetterCount; ++i)
        keys << QString(QChar(FirstLetter + i));
    const QStringList values = settings.readValues(section(), keys);
    DriveMap map;
    for (int i = 0; i < LetterCount && i < values.size(); ++i)
        map.m_folders[i] = values.at(i).trimmed();
    return map;
}

std::optional<int> DriveMap::index(QChar letter)
{
    const char16_t upper = letter.toUpper().unicode();
    if (upper < FirstLetter || upper >= FirstLetter + LetterCount)
        return std::nullopt;
    // 'd' and 'D' both give 1, 'Z' gives 23.
    return int(upper - FirstLetter);
}

QString DriveMap::folder(QChar letter) const
{
    const std::optional<int> at = index(letter);
    return at ? m_folders[*at] : QString();
}

void DriveMap::setFolder(QChar letter, const QString &folder)
{
    if (const std::optional<int> at = index(letter))
        m_folders[*at] = folder.trimmed();
}

std::optional<QString> DriveMap::resolve(const QString &path) const
{
    if (path.size() < 2 || path.at(1) != QLatin1Char(':'))
        return std::nullopt;
    QString base = folder(path.at(0));
    // A blank setting counts as unmapped, as does a character outside C .. Z.
    if (base.isEmpty())
        return std::nullopt;
    if (!base.startsWith(QLatin1Char('/')))
        base = AppPaths::join(AppPaths::programFolder(), base);

    QString rest = path.mid(2);
    // Located before any backslash is turned, so that only the path part changes; negative means
    // the whole rest is path.
    const qsizetype arguments = PlayTarget::argumentstart(rest);
    const qsizetype pathEnd = arguments < 0 ? rest.size() : arguments;
    for (qsizetype i = 0; i < pathEnd; ++i) {
        if (rest.at(i) == QLatin1Char('\\'))
            rest[i] = QLatin1Char('/');
    }
    // Exactly one slash is left at the join: "/srv/d/" and "D:\a\b.mp3" give "/srv/d/a/b.mp3".
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + rest;
}
