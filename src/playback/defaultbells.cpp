#include "defaultbells.h"

#include "wavwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double PeakLevel = 0.7; // about -3 dBFS

struct Partial
{
    double ratio; // of the struck note's frequency
    double gain;
    double decayScale; // of the strike's decay time: upper partials die sooner
};

// A church-like chime: hum below, minor-third tierce, fifth and octave above.
const std::vector<Partial> Chime = {{0.5, 0.20, 1.1}, {1.0, 1.00, 1.0},  {1.19, 0.30, 0.8},
                                    {1.5, 0.25, 0.7}, {2.0, 0.55, 0.55}, {2.52, 0.18, 0.4},
                                    {3.0, 0.12, 0.3}, {4.07, 0.08, 0.2}};
// A struck metal bar, as in a music box or glockenspiel.
const std::vector<Partial> MusicBox = {{1.0, 1.00, 1.0}, {2.76, 0.22, 0.35}, {5.40, 0.07, 0.15}};
// The small gong of an electric school bell.
const std::vector<Partial> Gong = {
    {1.0, 1.00, 1.0}, {2.32, 0.55, 0.7}, {4.25, 0.35, 0.45}, {6.63, 0.20, 0.3}};

struct Strike
{
    double atSeconds;
    int note; // MIDI note number: 60 is middle C
    double gain;
    const std::vector<Partial> *timbre;
    double decaySeconds;
};

struct BellSound
{
    const char *name;
    double seconds;
    std::vector<Strike> strikes;
};

double frequencyOf(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A melody of evenly spaced notes.
std::vector<Strike> melody(const std::vector<int> &notes, double start, double spacing,
                           const std::vector<Partial> &timbre, double decay, double gain = 1.0)
{
    std::vector<Strike> strikes;
    for (size_t i = 0; i < notes.size(); ++i)
        strikes.push_back({start + double(i) * spacing, notes[i], gain, &timbre, decay});
    return strikes;
}

std::vector<Strike> joined(std::initializer_list<std::vector<Strike>> parts)
{
    std::vector<Strike> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An electric bell: a hammer striking a gong sixteen times a second.
std::vector<Strike> schoolBellRing(double seconds, int note)
{
    std::vector<Strike> strikes;
    for (int i = 0; i < int(seconds * 16); ++i)
        strikes.push_back({i / 16.0, note, i % 2 ? 0.8 : 1.0, &Gong, 0.35});
    return strikes;
}

const std::vector<BellSound> &bellSounds()
{
    // Notes: C4 = 60, C5 = 72, C6 = 84.
    static const std::vector<BellSound> sounds = {
        {"上课铃", 4.2, schoolBellRing(3.0, 88)},
        {"下课铃", 4.6, melody({84, 79, 76, 72}, 0.0, 0.55, Chime, 1.6)},
        {"预备铃", 4.0,
         joined({melody({76, 72}, 0.0, 0.6, Chime, 1.4), melody({76, 72}, 1.4, 0.6, Chime, 1.4)})},
        {"眼保健操", 4.8,
         melody({72, 74, 76, 79, 81, 79, 76, 74, 72}, 0.0, 0.35, MusicBox, 0.9, 0.9)},
        {"集合铃", 3.8,
         joined({melody({72, 76, 79, 84}, 0.0, 0.15, Chime, 1.2),
                 melody({72, 76, 79, 84}, 1.2, 0.15, Chime, 1.4)})},
        {"放学铃", 4.8, melody({67, 72, 76, 79, 76, 79, 84}, 0.0, 0.3, Chime, 1.5)},
        {"午休铃", 5.8,
         joined({melody({69, 64}, 0.0, 1.2, Chime, 2.5, 0.8),
                 melody({69}, 2.4, 1.0, Chime, 2.5, 0.6)})},
        {"起床铃", 3.6,
         joined({melody({88, 88, 88}, 0.0, 0.12, Chime, 0.6),
                 melody({88, 88, 88}, 0.8, 0.12, Chime, 0.6),
                 melody({91, 91, 91}, 1.6, 0.12, Chime, 0.9)})},
        {"广播铃", 4.2,
         joined({melody({67, 72, 76, 79}, 0.0, 0.45, MusicBox, 1.6),
                 melody({67, 72, 76, 79}, 0.0, 0.45, Chime, 1.2, 0.35)})},
        {"音乐铃", 5.2, melody({76, 79, 81, 84, 81, 79, 76, 79, 84}, 0.0, 0.38, MusicBox, 1.1)},
    };
    return sounds;
}

// Strikes of the same note on the same bell ring through one set of resonators,
// one per partial: a two-pole filter whose response to a strike is a sine that
// starts at zero and decays exponentially. Repeated strikes (an electric bell
// hammering sixteen times a second) then cost no more than a single one.
void addVoice(std::vector<double> &buffer, const std::vector<const Strike *> &strikes)
{
    const Strike &first = *strikes.front();
    std::vector<double> excitation(buffer.size(), 0.0);
    size_t lastStart = 0;
    for (const Strike *strike : strikes) {
        const auto start = size_t(strike->atSeconds * SampleRate);
        if (start < excitation.size())
            excitation[start] += strike->gain;
        lastStart = std::max(lastStart, start);
    }
    for (const Partial &partial : *first.timbre) {
        const double frequency = frequencyOf(first.note) * partial.ratio;
        if (frequency >= 0.45 * SampleRate)
            continue;
        const double omega = 2 * std::numbers::pi * frequency / SampleRate;
        const double tau = first.decaySeconds * partial.decayScale;
        const double r = std::exp(-1.0 / (tau * SampleRate));
        const double a1 = 2 * r * std::cos(omega);
        const double a2 = -r * r;
        const double input = partial.gain * std::sin(omega);
        const size_t end = std::min(buffer.size(), lastStart + size_t(9 * tau * SampleRate));
        double y1 = 0;
        double y2 = 0;
        for (size_t n = 0; n < end; ++n) {
            const double y = a1 * y1 + a2 * y2 + input * excitation[n];
            buffer[n] += y;
            y2 = y1;
            y1 = y;
        }
    }
}

std::vector<qint16> render(const BellSound &sound)
{
    std::vector<double> buffer(size_t(sound.seconds * SampleRate), 0.0);
    std::map<std::tuple<int, const std::vector<Partial> *, double>, std::vector<const Strike *>>
        voices;
    for (const Strike &strike : sound.strikes)
        voices[{strike.note, strike.timbre, strike.decaySeconds}].push_back(&strike);
    for (const auto &voice : voices)
        addVoice(buffer, voice.second);
    double peak = 0;
    for (double value : buffer)
        peak = std::max(peak, std::abs(value));
    const double scale = peak > 0 ? PeakLevel / peak : 0;
    // A damper over the last second: the ring dies away smoothly, never cut off.
    const size_t fade = size_t(1.0 * SampleRate);
    std::vector<qint16> pcm(buffer.size());
    for (size_t n = 0; n < buffer.size(); ++n) {
        const size_t left = buffer.size() - n;
        const double tail =
            left < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * double(left) / double(fade))
                        : 1.0;
        pcm[n] = qint16(std::lround(buffer[n] * scale * tail * 32767));
    }
    return pcm;
}

bool validBell(int bell)
{
    return bell >= 1 && bell <= DefaultBells::Count;
}

} // namespace

namespace DefaultBells {

QStringList names()
{
    QStringList result;
    for (const BellSound &sound : bellSounds())
        result.append(QString::fromUtf8(sound.name));
    return result;
}

QString name(int bell)
{
    return validBell(bell) ? QString::fromUtf8(bellSounds()[size_t(bell - 1)].name) : QString();
}

QString fileName(int bell)
{
    return validBell(bell) ? name(bell) + QStringLiteral(".wav") : QString();
}

QString folderName()
{
    return QStringLiteral("music");
}

QString relativePath(int bell)
{
    return validBell(bell) ? folderName() + QLatin1Char('/') + fileName(bell) : QString();
}

QByteArray wavData(int bell)
{
    return validBell(bell) ? WavWriter::pcm16(render(bellSounds()[size_t(bell - 1)]), SampleRate, 1)
                           : QByteArray();
}

QStringList writeMissing(const QString &folder)
{
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    for (int bell = 1; bell <= Count; ++bell) {
        const QString path = QDir(folder).filePath(fileName(bell));
        if (QFileInfo::exists(path))
            continue;
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(wavData(bell)) >= 0 && file.commit())
            written.append(path);
    }
    return written;
}

} // namespace DefaultBells
