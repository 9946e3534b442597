#pragma once

#include <QString>

class IniFile;

// A first start in an empty program folder: the program writes ten named
// bells into bell.ini and the default bell sounds into music/, so it can ring
// at once. Bells the operator set up are never touched.
namespace FirstStart {

// True while bell.ini names no bell and no bell file at all (no bellname1 ..
// 10, no music/bell1 .. 10): a missing file, or one that a first start cut
// short left with its general options only.
bool isFirstStart(const IniFile &settings);

// Names bellname1 .. bellname10, sound files music/bell1 .. bell10 (relative
// to the program folder, "music/<file>.wav") and the allow-in-plan flags
// bell/bell1 .. bell10 = "1", all in one write of bell.ini, after the missing
// sounds are written into programFolder/music.
void writeDefaultBells(IniFile &settings, const QString &programFolder);

} // namespace FirstStart
