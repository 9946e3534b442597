// How fast the player starts a sound, measured in the recording of the null
// sink: milliseconds from setFile() to the first audible sample; also the
// length measurement, the gap between repeats and writing the default bells.
// Needs a PulseAudio server: eval "$(scripts/sound-env.sh start)".
#include "playback/defaultbells.h"
#include "playback/gstmediaplayer.h"
#include "soundrecorder.h"
#include "tonefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 10;
constexpr double Audible = -40;

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures figuresOf(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.constLast()};
}

void print(const char *what, const Figures &figures, const char *unit = "ms")
{
    std::printf("%-44s median %7.1f %s   worst %7.1f %s\n", what, figures.median, unit,
                figures.worst, unit);
}

void waitForSilence(SoundRecorder &recorder)
{
    QTest::qWait(300);
    for (int i = 0; i < 300; ++i) {
        const qint64 now = SoundRecorder::nowMs();
        if (recorder.isSilent(now - 300, now, -80))
            return;
        QTest::qWait(10);
    }
}

Figures startLatency(SoundRecorder &recorder, const QString &file)
{
    QList<double> latencies;
    for (int run = 0; run < Runs; ++run) {
        GstMediaPlayer player;
        player.setStartupOptions(true, true);
        player.setVolume(-20);
        waitForSilence(recorder);
        const qint64 start = SoundRecorder::nowMs();
        player.setFile(file);
        const qint64 onset = recorder.waitForSound(Audible, start, 5000);
        if (onset != SoundRecorder::Never)
            latencies.append(double(onset - start));
        player.stop();
    }
    if (latencies.size() < Runs)
        std::printf("  (%lld of %d runs never became audible)\n",
                    static_cast<long long>(Runs - latencies.size()), Runs);
    return figuresOf(latencies);
}

Figures lengthTime(const QString &file, double *length)
{
    GstMediaPlayer player; // start-up options unset: measuring only, nothing plays
    QList<double> times;
    for (int run = 0; run < 2 * Runs; ++run) {
        player.setFile(file);
        QElapsedTimer timer;
        timer.start();
        *length = player.length();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    player.setFile(QString());
    return figuresOf(times);
}

// A 1 s tone without any silence in it, repeated: the mean silence between
// plays, from the span of the whole sound. Dropouts of an overloaded machine
// would split the sound, so no single gap is trusted.
double repeatGap(SoundRecorder &recorder, const QString &file, int plays)
{
    GstMediaPlayer player;
    player.setStartupOptions(true, true);
    player.setVolume(-20);
    player.setRepeatCount(plays);
    waitForSilence(recorder);
    const qint64 start = SoundRecorder::nowMs();
    player.setFile(file);
    while (player.playState() == MediaPlayer::Playing)
        QTest::qWait(20);
    recorder.waitUntilRecorded(SoundRecorder::nowMs() + 300);
    const auto sound = recorder.segments(start, SoundRecorder::nowMs(), Audible, 1, 1);
    if (sound.isEmpty())
        return -1;
    const qint64 span = sound.constLast().endMs - sound.constFirst().startMs;
    return double(span - plays * 1000) / (plays - 1);
}

// A long tone at -20; after setVolume(-2010), how long until the recording is
// 15 dB quieter (the fade steps of a timed stop work this way).
Figures volumeLag(SoundRecorder &recorder, const QString &longFile)
{
    QList<double> lags;
    for (int run = 0; run < Runs; ++run) {
        GstMediaPlayer player;
        player.setStartupOptions(true, true);
        player.setVolume(-20);
        waitForSilence(recorder);
        player.setFile(longFile);
        const qint64 onset = recorder.waitForSound(Audible, SoundRecorder::nowMs());
        if (onset == SoundRecorder::Never)
            continue;
        recorder.waitUntilRecorded(onset + 400);
        const double loud = recorder.steadyLevelDb(onset + 100, onset + 400);
        const qint64 change = SoundRecorder::nowMs();
        player.setVolume(-2010);
        recorder.waitUntilRecorded(change + 1000);
        for (qint64 t = change; t < change + 1000; t += 5) {
            if (recorder.levelDb(t, t + 10) < loud - 15) {
                lags.append(double(t - change));
                break;
            }
        }
        player.stop();
    }
    return figuresOf(lags);
}

// After stop(), how long until the recording is silent.
Figures stopLag(SoundRecorder &recorder, const QString &longFile)
{
    QList<double> lags;
    for (int run = 0; run < Runs; ++run) {
        GstMediaPlayer player;
        player.setStartupOptions(true, true);
        waitForSilence(recorder);
        player.setFile(longFile);
        const qint64 onset = recorder.waitForSound(Audible, SoundRecorder::nowMs());
        if (onset == SoundRecorder::Never)
            continue;
        recorder.waitUntilRecorded(onset + 300);
        const qint64 stop = SoundRecorder::nowMs();
        player.stop();
        recorder.waitUntilRecorded(stop + 1000);
        qint64 lastSound = stop;
        for (qint64 t = stop; t < stop + 1000; t += 5) {
            if (recorder.levelDb(t, t + 5) > -60)
                lastSound = t + 5;
        }
        lags.append(double(lastSound - stop));
    }
    return figuresOf(lags);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    const QString mp3 = dir.filePath("tone.mp3");
    const QString wma = dir.filePath("tone.wma");
    const QString mid = dir.filePath("tune.mid");
    const QString list = dir.filePath("list.m3u");
    const QString longWav = dir.filePath("long.wav");
    ToneFile::writeTone(wav, 440, 1000);
    ToneFile::writeTone(longWav, 440, 3000);
    const bool haveMp3 = ToneFile::encode(wav, mp3, "lamemp3enc ! id3v2mux");
    const bool haveWma = ToneFile::encode(wav, wma, "avenc_wmav2 ! asfmux");
    ToneFile::writeMidi(mid, {72, 76, 79}, 400);
    QFile playlist(list);
    if (playlist.open(QIODevice::WriteOnly))
        playlist.write("tone.wav\ntone.wav\ntone.wav\n");
    playlist.close();

    std::printf("GstDiscoverer length, synchronous (%d runs each)\n", 2 * Runs);
    double length = 0;
    const Figures wavLength = lengthTime(wav, &length);
    print(qPrintable(QString("  wav, 1 s (measured %1 s)").arg(length)), wavLength);
    const Figures listLength = lengthTime(list, &length);
    print(qPrintable(QString("  m3u of 3 wav (measured %1 s)").arg(length)), listLength);
    if (haveMp3) {
        const Figures mp3Length = lengthTime(mp3, &length);
        print(qPrintable(QString("  mp3, 1 s (measured %1 s)").arg(length)), mp3Length);
    }
    const Figures midLength = lengthTime(mid, &length);
    print(qPrintable(QString("  midi, 1.2 s (measured %1 s)").arg(length)), midLength);

    QElapsedTimer timer;
    timer.start();
    const QStringList bells = DefaultBells::writeMissing(dir.filePath("music"));
    std::printf("Default bells: %lld written in %lld ms\n", static_cast<long long>(bells.size()),
                static_cast<long long>(timer.elapsed()));

    SoundRecorder recorder;
    if (!recorder.start() || !recorder.waitForData()) {
        std::printf("No sound figures: %s\n", qPrintable(SoundRecorder::skipMessage()));
        return 0;
    }
    std::printf("setFile (start-up options set) to audible in the recording (%d runs each)\n",
                Runs);
    print("  wav", startLatency(recorder, wav));
    if (haveMp3)
        print("  mp3", startLatency(recorder, mp3));
    if (haveWma)
        print("  wma", startLatency(recorder, wma));
    print("  midi", startLatency(recorder, mid));
    print("  m3u playlist of wav", startLatency(recorder, list));
    print("setVolume(-2010) to 15 dB quieter", volumeLag(recorder, longWav));
    print("stop() to silence", stopLag(recorder, longWav));
    std::printf("Mean silence between repeats of a 1 s wav (%d plays): %.1f ms\n", Runs,
                repeatGap(recorder, wav, Runs));
    return 0;
}
