#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps bell.ini, data.dat, music/ and its playlists.
namespace AppPaths {

// The program folder: `--home DIR` in arguments, else $ZORVANE_HOME, else the
// executable's folder when it is writable and holds a bell.ini (a copied
// program folder), else the per-user data folder. The folder is created when
// missing.
QString resolveProgramFolder(const QStringList &arguments, const QString &executableFolder);

// The per-user data folder ($XDG_DATA_HOME/zorvane-bell, ~/.local/share/zorvane-bell).
QString userDataFolder();

// The program folder chosen by the last resolveProgramFolder(), or set by a test.
QString programFolder();
void setProgramFolder(const QString &folder);

// folder + "/" + name, without doubling a separator.
QString join(const QString &folder, const QString &name);

} // namespace AppPaths
