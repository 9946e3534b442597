/*
 * Resolves the text of a play target to an absolute path, a kind and, for a program, its
 * arguments. parse() makes the whole text absolute, cuts it at argumentstart(), then asks for the
 * file's attributes before it looks at the name, so a plain folder called x.mp3 is a Folder and a
 * path without attributes stays Missing. tobellkey() shares only the argument cut: it turns
 * entered text into the stored form and touches no file.
 */
#include "playtarget.h"

#include "common/apppaths.h"
#include "drivemap.h"
#include "fileattributes.h"
#include "settings/inifile.h"

#include <QProcess>

namespace PlayTarget {

namespace {

constexpr int BellCount = 10;

bool isWindowsAbsolute(const QString &text)
{
    return (text.size() >= 2 && text.at(1) == QLatin1Char(':')) ||
           text.startsWith(QLatin1String("\\\\"));
}

bool endsWithSeparator(const QString &text)
{
    return text.endsWith(QLatin1Char('\\')) || text.endsWith(QLatin1Char('/'));
}

bool hasProgramEnding(const QString &head)
{
    const QString last3 = head.right(3).toLower();
    return last3 == QLatin1String("exe") || last3 == QLatin1String("com") ||
           last3 == QLatin1String("bat") || last3 == QLatin1String(".sh");
}

qint16 kindByName(const QString &path)
{
    static const QStringList soundEndings = {
        QStringLiteral(".mid"), QStringLiteral(".asf"), QStringLiteral(".wma"),
        QStringLiteral(".wav"), QStringLiteral(".mp3"), QStringLiteral(".wax"),
        QStringLiteral(".m3u"),
    };
    const QString last4 = path.right(4).toLower();
    if (soundEndings.contains(last4))
        return Sound;
    // Four characters cannot show the dot of ".midi", so a fifth is read: "a.midi" is a Sound,
    // "amidi" is Missing.
    if (last4 == QLatin1String("midi"))
        return path.right(5).toLower() == QLatin1String(".midi") ? Sound : Missing;
    if (isprogramname(path))
        return Program;
    return Missing;
}

} // namespace

qsizetype argumentstart(const QString &text)
{
    // For "a.exe /s" the blank is at 5, so the answer is 6, the index of the "/" itself.
    const qsizetype blankSlash = text.indexOf(QLatin1String(" /"));
    return blankSlash < 0 ? -1 : blankSlash + 1;
}

QString tobellkey(const QString &text, IniFile &settings)
{
    QStringList names;
    for (int n = 1; n <= BellCount; ++n)
        names << settings.readini(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n));
    for (int n = 1; n <= BellCount; ++n) {
        if (text == names.at(n - 1))
            return QStringLiteral("bell%1").arg(n);
    }

    const qsizetype slash = argumentstart(text);
    if (slash < 0)
        return text;
    const QString head = text.left(slash).trimmed();
    if (hasProgramEnding(head))
        return head + QLatin1Char(' ') + text.mid(slash).trimmed();
    return head;
}

QString fullpath(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    // Tested before any "\" is replaced, so a network path or an unmapped drive path comes back
    // exactly as written.
    if (isWindowsAbsolute(text)) {
        // Read at every resolution: a drive the operator maps works at once.
        const IniFile settings(
            AppPaths::join(AppPaths::programFolder(), QStringLiteral("bell.ini")));
        return DriveMap::read(settings).resolve(text).value_or(text);
    }
    QString native = text;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Looks at the text as written: "/a\b" becomes "/a/b", but "\a" does not count as absolute and
    // goes under the program folder.
    if (text.startsWith(QLatin1Char('/')))
        return native;
    return AppPaths::join(AppPaths::programFolder(), native);
}

bool isprogramname(const QString &name)
{
    const QString last4 = name.right(4).toLower();
    return last4 == QLatin1String(".exe") || last4 == QLatin1String(".com") ||
           last4 == QLatin1String(".bat") || name.right(3).toLower() == QLatin1String(".sh");
}

Parsed parse(const QString &target)
{
    Parsed parsed;
    parsed.full = fullpath(target);
    // A reference, so the cuts below change parsed.path itself, while parsed.full keeps the whole
    // text.
    QString &text = parsed.path;
    text = parsed.full;
    if (text.trimmed().isEmpty())
        return parsed;
    const qsizetype slash = argumentstart(text);
    if (slash >= 0)
        text = text.left(slash).trimmed();
    // The size check keeps the root "/" from becoming an empty path.
    if (text.size() > 1 && endsWithSeparator(text))
        text.chop(1);

    const std::optional<quint32> word = FileAttributes::attributeword(text);
    if (!word)
        return parsed;
    const quint32 plainFolder = FileAttributes::Directory;
    if (*word == plainFolder || *word == (plainFolder | FileAttributes::ReadOnly) ||
        *word == (plainFolder | FileAttributes::Hidden)) {
        parsed.kind = Folder;
        return parsed;
    }
    parsed.kind = Kind(kindByName(text));
    // Splits the target as given, not parsed.full, where fullpath() may have turned each "\"
    // inside the arguments into "/".
    if (parsed.kind == Program)
        parsed.arguments = splitprogram(target).arguments;
    return parsed;
}

ProgramCommand splitprogram(const QString &target)
{
    // Trimmed before the search: a blank ahead of "/opt/a.sh" would otherwise pass for the start
    // of the arguments and leave no program.
    const QString trimmed = target.trimmed();
    const qsizetype slash = argumentstart(trimmed);
    ProgramCommand command;
    command.program = fullpath(slash < 0 ? trimmed : trimmed.left(slash).trimmed());
    if (slash >= 0)
        command.arguments = QProcess::splitCommand(trimmed.mid(slash));
    return command;
}

} // namespace PlayTarget
