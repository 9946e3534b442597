#pragma once

#include <QString>

class IniFile;

// The bells of a test's bell.ini.
namespace BellIni {

// The sections "bell", "bellname" and "music" of ten allowed bells named
// 铃1..铃10 playing bells\1.wav..bells\10.wav. Every key loadbells reads has a
// value, so reading them writes nothing back.
QString tenBells();

// Bell n: its name, file (as bell.ini holds it) and allow-in-plan flag.
void writeBell(IniFile &settings, int n, const QString &name, const QString &file,
               bool allowInPlan);

} // namespace BellIni
