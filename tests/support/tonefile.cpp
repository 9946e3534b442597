/*
 * Synthesises short sounds as files, so tests need no stored recordings. WAV samples are computed
 * in memory and laid out by WavWriter, MIDI bytes are assembled by hand, and both go to disk
 * through writeFile. Other formats come from running an existing WAV through a GStreamer pipeline.
 * hasElements lets a caller ask beforehand whether the elements such a pipeline needs are
 * installed.
 */
#include "tonefile.h"

#include "playback/gstinit.h"
#include "playback/wavwriter.h"

#include <QFile>
#include <QtEndian>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// MIDI stores its numbers high byte first, whatever the byte order of the machine.
void appendBe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void appendBe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes a MIDI variable-length number: 7 bits a byte, highest group first, with the top bit set
// on all but the last byte. 384 is 3 × 128 + 0 and becomes 83 00; 0 still gives one byte.
void appendVarLength(QByteArray &out, quint32 value)
{
    QByteArray groups;
    groups.prepend(char(value & 0x7F));
    while (value >>= 7)
        groups.prepend(char((value & 0x7F) | 0x80));
    out.append(groups);
}

// A short write counts as failure, not only a file that cannot be opened.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

namespace ToneFile {

bool writeWav(const QString &path, const QList<Tone> &tones, int sampleRate, int channels)
{
    std::vector<qint16> samples;
    // At 44100 Hz the fade lasts 220.5 samples.
    const double fadeSamples = sampleRate * 0.005;
    for (const Tone &tone : tones) {
        // The product is taken in 64 bits: 60000 ms at 44100 Hz is 2646000000, more than an int
        // holds.
        const int count = int(qint64(tone.durationMs) * sampleRate / 1000);
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (tone.frequencyHz > 0) {
                // The smallest of the three wins: the rise from the start, the fall to the end,
                // and 1.0 between them. The first and last samples are therefore 0, and
                // neighbouring tones join without a jump.
                const double fade = std::min({1.0, i / fadeSamples, (count - 1 - i) / fadeSamples});
                value = tone.amplitude * fade *
                        std::sin(2 * std::numbers::pi * tone.frequencyHz * i / sampleRate);
            }
            // The clamp keeps an amplitude above 1 from overflowing 16 bits; such a tone is cut
            // flat at ±32767.
            const auto sample = qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
            // One copy for each channel, side by side, as interleaved PCM wants.
            samples.insert(samples.end(), size_t(channels), sample);
        }
    }
    return writeFile(path, WavWriter::pcm16(samples, sampleRate, channels));
}

bool writeTone(const QString &path, double frequencyHz, int durationMs, double amplitude)
{
    return writeWav(path, {Tone{frequencyHz, durationMs, amplitude}});
}

bool writeMidi(const QString &path, const QList<int> &notes, int noteMs)
{
    // 480 ticks a quarter note at the default 120 beats a minute: 1 ms = 0.96 ticks.
    const auto ticks = quint32(std::lround(noteMs * 0.96));
    QByteArray track;
    // Each event begins with its delta time, here 0.
    track.append('\0').append(char(0xC0)).append('\0'); // program 0: piano
    for (int note : notes) {
        track.append('\0').append(char(0x90)).append(char(note)).append(char(100));
        // The note's length is the delta time before its note-off. The next note-on has delta 0,
        // so it follows at once. 400 ms gives 384 ticks.
        appendVarLength(track, ticks);
        track.append(char(0x80)).append(char(note)).append('\0');
    }
    // The end-of-track event, which a MIDI track must close with.
    track.append('\0').append(char(0xFF)).append(char(0x2F)).append('\0');

    QByteArray midi("MThd");
    appendBe32(midi, 6);
    appendBe16(midi, 0);   // format 0
    appendBe16(midi, 1);   // one track
    appendBe16(midi, 480); // ticks a quarter note
    midi.append("MTrk");
    // The chunk header carries the track's length, so the track is built before the header is
    // written.
    appendBe32(midi, quint32(track.size()));
    midi.append(track);
    return writeFile(path, midi);
}

bool hasElements(const QStringList &factoryNames)
{
    // The element registry can be searched only once GStreamer is initialised.
    GstInit::ensure();
    return std::all_of(factoryNames.begin(), factoryNames.end(), [](const QString &name) {
        GstElementFactory *factory = gst_element_factory_find(name.toUtf8().constData());
        if (!factory)
            return false;
        // The lookup returns a reference that belongs to the caller.
        gst_object_unref(factory);
        return true;
    });
}

bool encode(const QString &wavPath, const QString &outPath, const QString &encoderChain)
{
    GstInit::ensure();
    GError *error = nullptr;
    const QString description =
        QStringLiteral("filesrc name=in ! wavparse ! audioconvert ! audioresample ! %1 ! "
                       "filesink name=out")
            .arg(encoderChain);
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    // gst_parse_launch can report an error and still return a pipeline, so each is released on its
    // own account.
    if (error || !pipeline) {
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return false;
    }
    GstElement *in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    // Paths are set as properties instead of being put in the description, where spaces and quotes
    // would be parsed as syntax.
    g_object_set(in, "location", QFile::encodeName(wavPath).constData(), nullptr);
    g_object_set(out, "location", QFile::encodeName(outPath).constData(), nullptr);
    gst_object_unref(in);
    gst_object_unref(out);

    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    // Blocks until the whole file has gone through, an element reports an error, or 30 seconds
    // pass. A timeout gives a null message and counts as failure.
    GstMessage *message = gst_bus_timed_pop_filtered(
        bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // A pipeline must be in the NULL state before its last reference goes. This also closes the
    // output file, so its size is looked at afterwards.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok && QFile(outPath).size() > 0;
}

} // namespace ToneFile
