#pragma once

#include <QString>

class IniFile;

// A first start in an empty program folder: the program writes ten named
// bells into bell.ini and the default bell sounds into music/, so it can ring
// at once. An existing bell.ini is the operator's and is never touched.
namespace FirstStart {

// True while the program folder holds no bell.ini yet.
bool isFirstStart(const QString &iniPath);

// Names bellname1 .. bellname10, sound files music/bell1 .. bell10 (relative
// to the program folder, "music/<file>.wav") and the allow-in-plan flags
// bell/bell1 .. bell10 = "1", then writes the missing sounds into
// programFolder/music.
void writeDefaultBells(IniFile &settings, const QString &programFolder);

} // namespace FirstStart
