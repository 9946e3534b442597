/*
 * Builds whole WAV files in memory: a 44-byte header, then the samples, with every number
 * little-endian whatever the machine's byte order.
 */
#include "wavwriter.h"

#include <QtEndian>

namespace {

template<typename T> void appendLe(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

namespace WavWriter {

QByteArray pcm16(const std::vector<qint16> &samples, int sampleRate, int channels)
{
    constexpr quint16 BytesPerSample = 2;
    const auto dataBytes = quint32(samples.size() * BytesPerSample);
    QByteArray wav;
    wav.reserve(qsizetype(44 + dataBytes));
    wav.append("RIFF");
    // The RIFF size leaves out the file's first 8 bytes, so 36 of the header's 44 count: 4410 mono
    // samples give 8820 data bytes and 8856 here.
    appendLe<quint32>(wav, 36 + dataBytes);
    wav.append("WAVEfmt ");
    appendLe<quint32>(wav, 16);
    appendLe<quint16>(wav, 1); // PCM
    appendLe<quint16>(wav, quint16(channels));
    appendLe<quint32>(wav, quint32(sampleRate));
    appendLe<quint32>(wav, quint32(sampleRate * channels * BytesPerSample));
    appendLe<quint16>(wav, quint16(channels * BytesPerSample));
    appendLe<quint16>(wav, 16);
    wav.append("data");
    appendLe<quint32>(wav, dataBytes);
    for (qint16 sample : samples)
        appendLe<qint16>(wav, sample);
    return wav;
}

QByteArray silence(int milliseconds, int sampleRate)
{
    // Multiplied in 64 bits: 44100 Hz times 60000 ms is 2646000000, more than an int holds.
    return pcm16(std::vector<qint16>(size_t(qint64(sampleRate) * milliseconds / 1000), 0),
                 sampleRate, 1);
}

} // namespace WavWriter
