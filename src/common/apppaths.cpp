#include "apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_programFolder;

// A folder the program was copied into with its files, as on Windows: it
// already holds bell.ini and we may write there. An installed program's folder
// (/usr/bin, even for root) and a build folder hold none.
bool isProgramFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() &&
           QFileInfo(QDir(folder).filePath(QStringLiteral("bell.ini"))).isFile();
}
} // namespace

namespace AppPaths {

QString resolveProgramFolder(const QStringList &arguments, const QString &executableFolder)
{
    QString folder;
    const qsizetype home = arguments.indexOf(QStringLiteral("--home"));
    if (home >= 0 && home + 1 < arguments.size())
        folder = arguments.at(home + 1);
    else if (qEnvironmentVariableIsSet("ZORVANE_HOME"))
        folder = qEnvironmentVariable("ZORVANE_HOME");
    else if (isProgramFolder(executableFolder))
        folder = executableFolder;
    else
        folder = userDataFolder();

    QDir().mkpath(folder);
    setProgramFolder(QFileInfo(folder).absoluteFilePath());
    return g_programFolder;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString programFolder()
{
    return g_programFolder;
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = QDir::cleanPath(folder);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace AppPaths
