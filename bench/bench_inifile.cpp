// Figures for the settings file: a read and a write on a typical bell.ini,
// and on a 10 MB file. Every read opens and scans the file (there is no cache).
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

QByteArray typicalBellIni()
{
    QByteArray bytes = "[cs]\r\ncolsej=0\r\nzdir=0\r\nsequence=1\r\nauto=1\r\ncsound=\r\nmin=1\r\n"
                       "volumecon=1\r\nlockvol=0\r\nvolume=80\r\n[bell]\r\n";
    for (int n = 1; n <= 10; ++n)
        bytes += "bell" + QByteArray::number(n) + "=1\r\n";
    bytes += "[bellname]\r\n";
    for (int n = 1; n <= 10; ++n)
        bytes += "bellname" + QByteArray::number(n) + "=\xc9\xcf\xbf\xce\xc1\xe5\r\n"; // 上课铃
    bytes += "[music]\r\n";
    for (int n = 1; n <= 10; ++n)
        bytes +=
            "bell" + QByteArray::number(n) + "=music\\bell" + QByteArray::number(n) + ".wav\r\n";
    return bytes +
           "[\xb5\xb1\xc7\xb0\xbc\xc6\xbb\xae]\r\nname=\xb3\xf5\xd2\xbb\r\n"; // 当前计划 / 初一
}

QByteArray largeIni()
{
    QByteArray bytes;
    for (int section = 0; bytes.size() < 10 * 1024 * 1024; ++section) {
        bytes += "[section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 100; ++key)
            bytes += "key" + QByteArray::number(key) + "=" + QByteArray(80, 'v') + "\r\n";
    }
    return bytes + "[cs]\r\nmin=1\r\n";
}

struct Cost
{
    double wallUs;
    double cpuUs;
};

// Wall time and this process's processor time, each per call: on a busy
// machine the second is the steadier figure.
template<typename Work> Cost costEach(int times, Work work)
{
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    for (int i = 0; i < times; ++i)
        work(i);
    const double wall = double(timer.nsecsElapsed()) / 1000.0 / times;
    const double cpu = double(std::clock() - cpuStart) * 1e6 / CLOCKS_PER_SEC / times;
    return {wall, cpu};
}

void measure(const char *name, const QByteArray &content, int times)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bell.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return;
    file.close();
    IniFile ini(path);
    const Cost lastKey =
        costEach(times, [&](int) { ini.readini(QStringLiteral("cs"), QStringLiteral("min")); });
    const Cost chinese = costEach(
        times, [&](int) { ini.readini(QStringLiteral("当前计划"), QStringLiteral("name")); });
    const Cost write = costEach(times, [&](int i) {
        ini.writeini(QStringLiteral("cs"), QStringLiteral("min"), QString::number(i % 2));
    });
    std::printf("%s (%lld bytes), microseconds per call, wall / cpu:\n", name,
                static_cast<long long>(content.size()));
    std::printf("  read cs/min            %10.1f / %10.1f\n", lastKey.wallUs, lastKey.cpuUs);
    std::printf("  read 当前计划/name     %10.1f / %10.1f\n", chinese.wallUs, chinese.cpuUs);
    std::printf("  write changing cs/min  %10.1f / %10.1f\n", write.wallUs, write.cpuUs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    measure("typical", typicalBellIni(), 2000);
    measure("10 MB", largeIni(), 20);
    return 0;
}
