/*
 * Drives a BellScheduler on virtual time with a player that only records, so the plays of a day
 * can be checked without sound or real waiting. The constructor prepares bell.ini, the bell files,
 * the database and the context; tests add plans, records and holidays to these. startScheduler()
 * connects the dispatcher to recordPlay(), which fills plays. That list is kept when the scheduler
 * is stopped or replaced, so plays before and after a restart form one sequence.
 */
#include "schedulerfixture.h"

#include "bellini.h"
#include "playback/playdispatcher.h"
#include "scheduler/todaylist.h"
#include "testcontext.h"

#include <QTimeZone>

SchedulerFixture::SchedulerFixture(const QDateTime &start)
    : virtualClock(start), clock(virtualClock), log(&clock), settings(tree.iniPath()),
      database(tree.path(QStringLiteral("data.dat")), &prompter, &log)
{
    writeBellIni();
    state.IniPath = tree.iniPath();
    state.DataPath = tree.path(QStringLiteral("data.dat"));
    database.open();
    player.setStartupOptions(true, true);
    // The player has recorded setStartupOptions() by now; clearing leaves a test only the calls
    // that come later.
    player.calls.clear();
    context = testContext(clock, prompter, state, log, settings, player, &database);
    bells.loadbells(settings);
}

SchedulerFixture::~SchedulerFixture() = default;

QDateTime SchedulerFixture::at(const QDate &date, const QString &timeOfDay)
{
    // 8:00:00.250 matches this form, while 8:00:00 fails here and matches the second one.
    QTime time = QTime::fromString(timeOfDay, QStringLiteral("H:mm:ss.zzz"));
    if (!time.isValid())
        time = QTime::fromString(timeOfDay, QStringLiteral("H:mm:ss"));
    // UTC has no daylight-saving jumps, so each time of day exists exactly once.
    return QDateTime(date, time, QTimeZone::utc());
}

void SchedulerFixture::writeBellIni()
{
    tree.writeIni(BellIni::tenBells());
    for (int n = 1; n <= BellTable::Count; ++n)
        tree.file(QStringLiteral("bells/%1.wav").arg(n));
}

void SchedulerFixture::setCurrentPlan(const QString &plan)
{
    settings.writeini(QStringLiteral("当前计划"), QStringLiteral("name"), plan);
}

bool SchedulerFixture::addRecord(const QString &plan, const QString &playtime,
                                 const QString &playname, const QList<int> &weekdays,
                                 const QString &endtime, int volume)
{
    ScheduleRecord record;
    record.plan = plan;
    record.playtime = playtime;
    record.playname = playname;
    if (!endtime.isEmpty())
        record.endtime = endtime;
    record.volu = volume;
    for (int weekday : weekdays)
        record.setPlaysOn(weekday, true);
    // The plan is added on first use, so a test can name a new one directly in its record.
    if (!database.planNames().contains(plan))
        database.addPlan(plan);
    return database.addRecord(record) == Database::Result::Done;
}

bool SchedulerFixture::addHoliday(const QString &name, const QString &startdate,
                                  const QString &enddate)
{
    return database.addHoliday({name, startdate, enddate}) == Database::Result::Done;
}

void SchedulerFixture::setBell(int n, const QString &name, const QString &file, bool allowInPlan)
{
    BellIni::writeBell(settings, n, name, file, allowInPlan);
    bells.loadbells(settings);
}

BellScheduler &SchedulerFixture::startScheduler()
{
    // The old scheduler is destroyed before the new one exists, so the two never share the player
    // and database; references from earlier calls become invalid here.
    m_scheduler.reset();
    m_scheduler = std::make_unique<BellScheduler>(context, &bells);
    // The plays themselves, not the marks a rebuild shows again.
    QObject::connect(m_scheduler->dispatcher(), &PlayDispatcher::itemPlayed, m_scheduler.get(),
                     [this](int position) { recordPlay(position); });
    return *m_scheduler;
}

void SchedulerFixture::stopScheduler()
{
    m_scheduler.reset();
}

int SchedulerFixture::logCount(const QString &line) const
{
    // Counts occurrences in the whole text, so a phrase inside a longer line counts too.
    return int(log.text().count(line));
}

void SchedulerFixture::recordPlay(int row)
{
    // A signal for an item whose status is not played is dropped. The row indexes both the today
    // list and Items.
    if (m_scheduler->todayList()->status(row) != TodayList::played())
        return;
    const TodayItem &item = m_scheduler->schedule().Items[row];
    plays.append({clock.now(), row, item.StartTime, item.Target, player.file()});
}

QStringList SchedulerFixture::playedStartTimes() const
{
    QStringList times;
    for (const Play &play : plays)
        times << play.startTime;
    return times;
}
