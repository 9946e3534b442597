// How long a folder target of 10,000 music files in 100 folders delays its
// item: the scan plus the playlist write, as makeplaylist does them inside
// the schedule timer. Prints the median of several runs, in order and shuffled.
#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "playback/folderplaylist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;
constexpr int Runs = 15;

void makeTree(const QString &music)
{
    for (int folder = 0; folder < Folders; ++folder) {
        const QString dir =
            QStringLiteral("%1/第%2课").arg(music).arg(folder, 3, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        for (int file = 0; file < FilesPerFolder; ++file) {
            QFile out(QStringLiteral("%1/乐曲 %2.mp3").arg(dir).arg(file, 3, 10, QLatin1Char('0')));
            out.open(QIODevice::WriteOnly);
        }
    }
}

struct Figures
{
    double firstMs = 0;
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;
    qsizetype lines = 0;
};

Figures measure(FolderPlaylist &playlist, const QString &music)
{
    std::vector<double> times;
    Figures figures;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString result = playlist.makeplaylist(music);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (run == 0) {
            QFile written(result);
            written.open(QIODevice::ReadOnly);
            figures.lines = written.readAll().count('\n');
        }
    }
    figures.firstMs = times.front();
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.minMs = times.front();
    figures.maxMs = times.back();
    return figures;
}

void print(const char *label, const Figures &figures)
{
    std::printf("%-10s %6lld lines  median %7.2f ms  min %7.2f  max %7.2f  first %7.2f\n", label,
                static_cast<long long>(figures.lines), figures.medianMs, figures.minMs,
                figures.maxMs, figures.firstMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setProgramFolder(home.path());
    const QString music = home.filePath(QStringLiteral("music"));
    makeTree(music);

    VirtualClock clock(QDateTime(QDate(2026, 3, 31), QTime(8, 0)));
    SystemLog log(&clock);
    AppState state;
    state.IncludeSubfolders = 1;
    FolderPlaylist playlist(state, clock, log);

    std::printf("folder scan + playlist write, %d files in %d folders, %d runs\n",
                Folders * FilesPerFolder, Folders, Runs);
    state.PlayInOrder = 1;
    print("in order", measure(playlist, music));
    state.PlayInOrder = 0;
    print("shuffled", measure(playlist, music));
    return 0;
}
