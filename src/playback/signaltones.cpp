#include "signaltones.h"

#include "common/savefailures.h"
#include "common/wholefile.h"

#include "playback/wavwriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double PeakLevel = 0.7; // about -3 dBFS
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double EdgeSeconds = 0.005; // no click where a tone starts or stops

// A tone with a few odd harmonics: piercing enough for small loudspeakers in
// a corridor, where a pure sine would be lost.
double voice(double phase)
{
    return std::sin(phase) + 0.35 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase);
}

double edge(double t, double length)
{
    return std::clamp(std::min(t, length - t) / EdgeSeconds, 0.0, 1.0);
}

// Frequency follows curve(t); the phase is integrated so sweeps stay smooth.
template<typename Curve>
void addSweep(std::vector<double> &out, double start, double length, Curve curve)
{
    double phase = 0;
    const auto first = size_t(start * SampleRate);
    const auto count = size_t(length * SampleRate);
    for (size_t n = 0; n < count && first + n < out.size(); ++n) {
        const double t = double(n) / SampleRate;
        phase += TwoPi * curve(t) / SampleRate;
        out[first + n] += voice(phase) * edge(t, length);
    }
}

void addTone(std::vector<double> &out, double start, double length, double hz)
{
    addSweep(out, start, length, [hz](double) { return hz; });
}

std::vector<double> evacuate()
{
    // Two whoops a cycle: 500 Hz rising to 1200 Hz in 0.9 s, then a short gap.
    std::vector<double> out(size_t(2.0 * SampleRate));
    for (int i = 0; i < 2; ++i)
        addSweep(out, i * 1.0, 0.9, [](double t) { return 500 + 700 * t / 0.9; });
    return out;
}

std::vector<double> lockdown()
{
    // 960 / 720 Hz alternating four times a second.
    std::vector<double> out(size_t(2.0 * SampleRate));
    for (int i = 0; i < 8; ++i)
        addTone(out, i * 0.25, 0.25, i % 2 ? 720 : 960);
    return out;
}

std::vector<double> shelter()
{
    // Three beeps of 0.3 s at 880 Hz, then silence to 2.5 s.
    std::vector<double> out(size_t(2.5 * SampleRate));
    for (int i = 0; i < 3; ++i)
        addTone(out, i * 0.5, 0.3, 880);
    return out;
}

std::vector<double> allClear()
{
    // A major arpeggio that stays: C5, E5, G5, C6, each ringing on.
    std::vector<double> out(size_t(3.5 * SampleRate));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double start = i * 0.4;
        const auto first = size_t(start * SampleRate);
        const double length = 3.4 - start;
        for (size_t n = 0; n < size_t(length * SampleRate) && first + n < out.size(); ++n) {
            const double t = double(n) / SampleRate;
            const double decay = std::exp(-t / 1.2);
            out[first + n] += std::sin(TwoPi * notes[i] * t) * decay * edge(t, length);
        }
    }
    return out;
}

std::vector<double> render(int tone)
{
    switch (tone) {
    case 0:
        return evacuate();
    case 1:
        return lockdown();
    case 2:
        return shelter();
    default:
        return allClear();
    }
}

QByteArray wavOf(const std::vector<double> &samples)
{
    double peak = 0;
    for (double value : samples)
        peak = std::max(peak, std::abs(value));
    const double scale = peak > 0 ? PeakLevel / peak : 0;
    std::vector<qint16> pcm(samples.size());
    for (size_t n = 0; n < samples.size(); ++n)
        pcm[n] = qint16(std::lround(samples[n] * scale * 32767));
    return WavWriter::pcm16(pcm, SampleRate, 1);
}

bool validTone(int tone)
{
    return tone >= 0 && tone < SignalTones::Count;
}

} // namespace

namespace SignalTones {

QString fileName(int tone)
{
    static const char *const names[Count] = {"疏散信号", "封闭信号", "就地避险信号", "解除信号"};
    return validTone(tone) ? QString::fromUtf8(names[tone]) + QStringLiteral(".wav") : QString();
}

QByteArray wavData(int tone)
{
    return validTone(tone) ? wavOf(render(tone)) : QByteArray();
}

QStringList writeMissing(const QString &folder)
{
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    for (int tone = 0; tone < Count; ++tone) {
        const QString path = QDir(folder).filePath(fileName(tone));
        if (QFileInfo::exists(path))
            continue;
        // Whole or not at all, like the default bells: a tone cut short by a
        // full disk would sound as silence in an emergency.
        const WholeFile::Result result = WholeFile::write(path, wavData(tone));
        if (result.ok)
            written.append(path);
        else
            SaveFailures::report(path, result.reason, result.diskFull());
    }
    return written;
}

} // namespace SignalTones
