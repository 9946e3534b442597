#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps bell.ini, data.dat, music/ and its playlists.
namespace AppPaths {

// The program folder: `--home DIR` in arguments, else $ZORVANE_HOME, else the
// executable's folder when writable, else the per-user data folder.
// The folder is created when missing.
QString resolveProgramFolder(const QStringList &arguments, const QString &executableFolder);

// The program folder chosen by the last resolveProgramFolder(), or set by a test.
QString programFolder();
void setProgramFolder(const QString &folder);

// folder + "/" + name, without doubling a separator.
QString join(const QString &folder, const QString &name);

} // namespace AppPaths
