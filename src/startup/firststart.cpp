/*
 * Tells whether the settings hold any bells yet and fills in the default set. writeDefaultBells()
 * does not ask isFirstStart() itself: it hands over values for all default bells, so the caller
 * must ask first.
 */
#include "firststart.h"

#include "common/apppaths.h"
#include "playback/defaultbells.h"
#include "settings/inifile.h"

namespace FirstStart {

bool isFirstStart(const IniFile &settings)
{
    // A single name or file is enough to answer false. The flags in section "bell" are not looked
    // at.
    for (int n = 1; n <= DefaultBells::Count; ++n) {
        if (settings.hasValue(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n)) ||
            settings.hasValue(QStringLiteral("music"), QStringLiteral("bell%1").arg(n)))
            return false;
    }
    return true;
}

void writeDefaultBells(IniFile &settings, const QString &programFolder)
{
    // The sounds go first: a start cut short before the settings are written still counts as a
    // first start next time.
    DefaultBells::writeMissing(AppPaths::join(programFolder, DefaultBells::folderName()));

    // Sections in the order the bells are read: flags, names, files; one
    // write, so an interrupted start leaves all ten bells or none.
    QList<IniFile::Entry> entries;
    for (int n = 1; n <= DefaultBells::Count; ++n)
        entries.append(
            {QStringLiteral("bell"), QStringLiteral("bell%1").arg(n), QStringLiteral("1")});
    for (int n = 1; n <= DefaultBells::Count; ++n)
        entries.append({QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n),
                        DefaultBells::name(n)});
    for (int n = 1; n <= DefaultBells::Count; ++n)
        entries.append({QStringLiteral("music"), QStringLiteral("bell%1").arg(n),
                        DefaultBells::relativePath(n)});
    settings.writeini(entries);
}

} // namespace FirstStart
