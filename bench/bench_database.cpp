// How long the day's schedule build waits for data.dat: the records of one
// plan for one weekday in time order (88 of them, in a full file of 26 plans
// of 88 records each), and the holiday check that comes before it.

#include "data/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QString timeText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool fill(Database &db)
{
    for (int p = 0; p < 26; ++p) {
        const QString plan = QStringLiteral("计划%1").arg(p + 1);
        if (db.addPlan(plan) != Database::Result::Done)
            return false;
        for (int r = 0; r < 88; ++r) {
            ScheduleRecord record;
            record.plan = plan;
            // Added out of time order, as operators do.
            record.playtime = timeText(6 * 3600 + (r * 37 % 88) * 600 + p);
            record.playname = QStringLiteral("music\\第%1节.mp3").arg(r);
            if (r % 3 == 0)
                record.endtime = timeText(6 * 3600 + (r * 37 % 88) * 600 + p + 300);
            record.volu = 80;
            for (int day = 2; day <= 6; ++day)
                record.setPlaysOn(day, true);
            if (db.addRecord(record) != Database::Result::Done)
                return false;
        }
    }
    for (int h = 1; h <= 8; ++h) {
        const Holiday holiday{QStringLiteral("假期%1").arg(h), Holiday::monthDayText(h, 1),
                              Holiday::monthDayText(h, 5)};
        if (db.addHoliday(holiday) != Database::Result::Done)
            return false;
    }
    return true;
}

struct Figures
{
    double median;
    double p99;
    double max;
};

Figures measure(int runs, const std::function<void()> &work)
{
    QList<double> micros;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        micros << timer.nsecsElapsed() / 1000.0;
    }
    std::sort(micros.begin(), micros.end());
    return {micros.at(runs / 2), micros.at(runs * 99 / 100), micros.last()};
}

void print(QTextStream &out, const char *what, const Figures &f)
{
    out << what << ": median " << f.median << " us, p99 " << f.p99 << " us, max " << f.max
        << " us\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));

    {
        Database db(path);
        if (!db.open() || !fill(db)) {
            out << "could not build the test file\n";
            return 1;
        }
    }

    const int runs = 1000;
    print(out, "open data.dat (check + connect)", measure(50, [&] {
              Database db(path);
              db.open();
          }));

    Database db(path);
    db.open();
    int count = 0;
    print(out, "weekday records, 88 of 2288, time order",
          measure(runs, [&] { count = db.weekdayRecords(QStringLiteral("计划13"), 2).size(); }));
    print(out, "holiday covering today (8 periods)",
          measure(runs, [&] { db.holidayCovering(QDate(2026, 9, 14)); }));
    print(out, "plan grid, 88 records",
          measure(runs, [&] { db.planRecords(QStringLiteral("计划13")); }));
    out << "records returned: " << count << "\n";
    return count == 88 ? 0 : 1;
}
