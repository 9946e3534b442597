#include "apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_programFolder;

bool isWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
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
    else if (isWritableFolder(executableFolder))
        folder = executableFolder;
    else
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    QDir().mkpath(folder);
    setProgramFolder(QFileInfo(folder).absoluteFilePath());
    return g_programFolder;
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
