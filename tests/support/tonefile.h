#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Short test sounds written by code: WAV tones, tone sequences separated by
// silence (so repeats and entries can be counted and told apart), a tiny MIDI
// file, and other formats encoded from a WAV with GStreamer.
namespace ToneFile {

struct Tone
{
    double frequencyHz = 440; // 0 writes silence
    int durationMs = 1000;
    double amplitude = 0.5; // peak, of full scale
};

// 16-bit PCM WAV; each tone fades in and out over 5 ms so it starts without a click.
bool writeWav(const QString &path, const QList<Tone> &tones, int sampleRate = 44100,
              int channels = 2);
bool writeTone(const QString &path, double frequencyHz = 440, int durationMs = 1000,
               double amplitude = 0.5);

// A type-0 Standard MIDI File playing the notes (MIDI numbers) one after
// another on a piano, each for noteMs.
bool writeMidi(const QString &path, const QList<int> &notes, int noteMs = 400);

// True when GStreamer has every element named.
bool hasElements(const QStringList &factoryNames);

// Encodes a WAV into outPath through the encoder chain given in gst-launch
// syntax (e.g. "lamemp3enc ! id3v2mux" or "avenc_wmav2 ! asfmux"). False when
// an element is missing or encoding fails.
bool encode(const QString &wavPath, const QString &outPath, const QString &encoderChain);

} // namespace ToneFile
