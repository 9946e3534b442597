// Figures for building today's schedule: loadtoday on a plan of 88 records in
// a real data.dat (holiday check, record query, list drawing), and a whole
// day of the schedule clock on the virtual clock, per tick.
#include "common/timer.h"
#include "scheduler/bellscheduler.h"
#include "schedulerfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace {

struct Cost
{
    double wallUs;
    double cpuUs;
};

template<typename Work> Cost costEach(int times, Work work)
{
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    for (int i = 0; i < times; ++i)
        work();
    return {double(timer.nsecsElapsed()) / 1000.0 / times,
            double(std::clock() - cpuStart) * 1e6 / CLOCKS_PER_SEC / times};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDate monday(2026, 3, 2);
    SchedulerFixture f(SchedulerFixture::at(monday, "5:00:00"));
    const QString plan = QStringLiteral("日常");
    f.setCurrentPlan(plan);
    for (int i = 0; i < 88; ++i) {
        const QString time = QTime(6, 0).addSecs(600 * i).toString(QStringLiteral("H:mm:ss"));
        f.addRecord(plan, time, f.soundFile(QStringLiteral("music/%1.wav").arg(i)),
                    {1, 2, 3, 4, 5, 6, 7},
                    i % 3 ? QString() : QTime(6, 5).addSecs(600 * i).toString("H:mm:ss"));
    }
    f.addHoliday(QStringLiteral("国庆节"), QStringLiteral("10月1日"), QStringLiteral("10月7日"));
    f.addHoliday(QStringLiteral("元旦"), QStringLiteral("1月1日"), QStringLiteral("1月3日"));
    BellScheduler &scheduler = f.startScheduler();

    scheduler.loadtoday(0); // warm up: connection, prepared statements, file cache
    const int times = 500;
    const Cost build = costEach(times, [&] { scheduler.loadtoday(0); });
    std::printf("loadtoday, 88 records of the current plan, 2 holidays: %.1f us wall, %.1f us cpu "
                "per call (%d calls, %d items)\n",
                build.wallUs, build.cpuUs, times, int(scheduler.schedule().Count));

    int ticks = 0;
    QObject::connect(scheduler.scheduleClock(), &Timer::timeout, [&] { ++ticks; });
    QElapsedTimer day;
    day.start();
    f.virtualClock.advanceTo(SchedulerFixture::at(monday, "23:59:59"));
    const double dayMs = double(day.nsecsElapsed()) / 1e6;
    std::printf("a whole day on the virtual clock: %d schedule-clock ticks, %d plays, %.0f ms, "
                "%.2f us per tick\n",
                ticks, int(f.plays.size()), dayMs, dayMs * 1000.0 / qMax(ticks, 1));
    return 0;
}
