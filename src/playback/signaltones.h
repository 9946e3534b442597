#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The four emergency tones the program makes itself, written as WAV (44.1 kHz,
// 16-bit, mono) into the music folder next to the default bells. Each is a few
// seconds long and sounds well when looped; no two can be mistaken for each
// other: a rising whoop (evacuate), a fast two-tone warble (lockdown), three
// short beeps and a pause (shelter in place) and a calm rising chord (all clear).
namespace SignalTones {

constexpr int Count = 4;

// tone 0 .. 3, in the order evacuate, lockdown, shelter, all clear.
// "疏散信号.wav"
QString fileName(int tone);
// The sound as WAV bytes; empty for a tone out of range.
QByteArray wavData(int tone);
// Writes every tone whose file is missing from folder (created when needed);
// existing files are left alone. Returns the paths written.
QStringList writeMissing(const QString &folder);

} // namespace SignalTones
