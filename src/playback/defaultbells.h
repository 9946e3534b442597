#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ten bell sounds the program makes itself: chimes synthesised here and
// written as WAV (44.1 kHz, 16-bit, mono) into the music folder, so that a
// first start in an empty folder has ten working bells. Bells are numbered
// 1 .. 10 like bell1 .. bell10.
namespace DefaultBells {

constexpr int Count = 10;

// Display names (at most 4 characters each): 上课铃, 下课铃, ...
QStringList names();
QString name(int bell);
// "上课铃.wav"
QString fileName(int bell);
// The folder under the program folder that holds them: "music".
QString folderName();
// "music/上课铃.wav", relative to the program folder.
QString relativePath(int bell);

// The sound of a bell as WAV bytes.
QByteArray wavData(int bell);

// Writes every bell whose file is missing from folder (created when needed)
// or was cut short by an earlier start; each file is written whole or not at
// all, and one that cannot be written is reported to SaveFailures. Other
// existing files are left alone. Returns the paths written.
QStringList writeMissing(const QString &folder);

} // namespace DefaultBells
