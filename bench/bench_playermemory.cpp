// Memory over many plays: one player plays a short WAV thousands of times, as
// a bell PC does over months; the resident set size at the start and the end
// shows whether each play leaves something behind.
// Needs a PulseAudio server: eval "$(scripts/sound-env.sh start)".
// Usage: bench_playermemory [plays]   (default 2000)
#include "playback/gstmediaplayer.h"
#include "tonefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// VmRSS of this process in kB, or -1.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Plays the file to its end; false when it did not end within the bound.
bool playOnce(GstMediaPlayer &player, const QString &file)
{
    player.setFile(file);
    const QDeadlineTimer deadline(5000);
    while (player.playState() == MediaPlayer::Playing && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return player.playState() == MediaPlayer::Stopped;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int plays = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("short.wav"));
    if (!ToneFile::writeTone(wav, 880, 40, 0.1)) {
        std::printf("cannot write %s\n", qPrintable(wav));
        return 1;
    }

    GstMediaPlayer player;
    player.setStartupOptions(true, true);
    player.setVolume(-2000);
    int failures = 0;
    QObject::connect(&player, &MediaPlayer::playFailed, [&](auto, const QString &reason, bool) {
        if (failures++ == 0)
            std::printf("a play failed: %s\n", qPrintable(reason));
    });
    // The first plays load plugins and connect to the sound server.
    for (int i = 0; i < 20; ++i)
        playOnce(player, wav);
    const long startKb = residentKb();
    QElapsedTimer timer;
    timer.start();
    int unfinished = 0;
    for (int i = 0; i < plays; ++i) {
        if (!playOnce(player, wav))
            ++unfinished;
        if ((i + 1) % 500 == 0) {
            std::printf("  after %5d plays: RSS %.1f MB\n", i + 1, residentKb() / 1024.0);
            std::fflush(stdout);
        }
    }
    const long endKb = residentKb();
    std::printf("%d plays of a 40 ms WAV in %.1f s (%d failed, %d did not end)\n", plays,
                timer.elapsed() / 1000.0, failures, unfinished);
    std::printf("RSS at the start %.1f MB, at the end %.1f MB (%+.1f kB a play)\n",
                startKb / 1024.0, endKb / 1024.0, double(endKb - startKb) / plays);
    return 0;
}
