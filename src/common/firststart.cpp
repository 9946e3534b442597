/*
 * Fills a program folder that has no settings file with the default bells. isFirstStart() only
 * looks for the file, so it must be asked before anything creates bell.ini. writeDefaultBells()
 * makes no such check itself and writes its entries whenever it is called.
 */
#include "firststart.h"

#include "apppaths.h"
#include "playback/defaultbells.h"
#include "settings/inifile.h"

#include <QFileInfo>

namespace FirstStart {

bool isFirstStart(const QString &iniPath)
{
    return !QFileInfo::exists(iniPath);
}

void writeDefaultBells(IniFile &settings, const QString &programFolder)
{
    DefaultBells::writeMissing(AppPaths::join(programFolder, DefaultBells::folderName()));

    // Sections in the order the bells are read: flags, names, files.
    for (int n = 1; n <= DefaultBells::Count; ++n)
        settings.writeini(QStringLiteral("bell"), QStringLiteral("bell%1").arg(n),
                          QStringLiteral("1"));
    // The number n ties the three sections together: for n = 3 the keys are bell3, bellname3 and,
    // under music, bell3 again.
    for (int n = 1; n <= DefaultBells::Count; ++n)
        settings.writeini(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n),
                          DefaultBells::name(n));
    for (int n = 1; n <= DefaultBells::Count; ++n)
        settings.writeini(QStringLiteral("music"), QStringLiteral("bell%1").arg(n),
                          DefaultBells::relativePath(n));
}

} // namespace FirstStart
