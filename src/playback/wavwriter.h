#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The one writer of WAV files the program makes itself (the default bells,
// the moment of silence that readies the sound path) and its tests make.
namespace WavWriter {

// A 16-bit PCM WAV file of samples, interleaved when channels > 1.
QByteArray pcm16(const std::vector<qint16> &samples, int sampleRate, int channels);
// milliseconds of silence, 16-bit mono.
QByteArray silence(int milliseconds, int sampleRate = 44100);

} // namespace WavWriter
