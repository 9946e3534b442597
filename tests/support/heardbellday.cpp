/*
 * Sets up a bell day on temporary files and plays it through GStreamer at wall-clock time. The
 * constructor writes bell.ini, opens the database and loads the bells; a test then adds bells,
 * zones and items, and startDay() builds a scheduler over them. secondsAhead() gives start times
 * near enough to wait for, and recorderMs() turns them into positions in the recording.
 */
#include "heardbellday.h"

#include "bellini.h"
#include "common/timeofday.h"
#include "playback/playdispatcher.h"
#include "soundrecorder.h"
#include "testcontext.h"

#include <QTest>

HeardBellDay::HeardBellDay(const QDate &day)
    : datedClock(day), clock(day.isValid() ? static_cast<Clock *>(&datedClock) : &systemClock),
      log(clock), settings(tree.iniPath()),
      database(tree.path(QStringLiteral("data.dat")), &prompter, &log)
{
    writeBellIni();
    state.IniPath = tree.iniPath();
    state.DataPath = tree.path(QStringLiteral("data.dat"));
    database.open();
    database.addPlan(plan());
    player.setStartupOptions(true, true);
    context = testContext(*clock, prompter, state, log, settings, player, &database);
    bells.loadbells(settings);
}

HeardBellDay::~HeardBellDay()
{
    // The scheduler goes first, so it cannot start another play after the player is stopped.
    m_scheduler.reset();
    player.stop();
}

// Every key the day reads has a value, so reading them writes nothing back.
void HeardBellDay::writeBellIni()
{
    tree.writeIni(QStringLiteral("[当前计划]\r\nname=%1\r\n").arg(plan()) + BellIni::tenBells());
}

QString HeardBellDay::writeTones(const QString &relative, const QList<ToneFile::Tone> &tones)
{
    const QString path = tree.file(relative, QByteArray());
    return ToneFile::writeWav(path, tones) ? path : QString();
}

void HeardBellDay::setBell(int n, const QString &name, const QString &file, bool allowInPlan)
{
    BellIni::writeBell(settings, n, name, file, allowInPlan);
    bells.loadbells(settings);
}

void HeardBellDay::setZones(const ZoneTable &zones)
{
    zones.write(settings);
}

bool HeardBellDay::addItem(const QTime &start, const QString &target, const QTime &stop, int volume,
                           const QString &zones)
{
    ScheduleRecord record;
    record.plan = plan();
    record.playtime = TimeOfDay::format(start);
    record.playname = target;
    if (stop.isValid())
        record.endtime = TimeOfDay::format(stop);
    record.volu = volume;
    record.zones = zones;
    // All seven weekdays are set, so the item does not depend on the weekday of the date given.
    for (int weekday = 1; weekday <= 7; ++weekday)
        record.setPlaysOn(weekday, true);
    return database.addRecord(record) == Database::Result::Done;
}

QTime HeardBellDay::secondsAhead(int seconds, int spanSeconds)
{
    QTime now = QTime::currentTime();
    // At 23:59:45.000 with a span of 20 only 14 s remain, so it waits 14999 + 1100 ms and goes on
    // at about 00:00:01.1.
    if (now.secsTo(QTime(23, 59, 59)) < spanSeconds) {
        QTest::qWait(now.msecsTo(QTime(23, 59, 59, 999)) + 1100);
        now = QTime::currentTime();
    }
    // With 3 seconds asked, 10:00:00.400 gives 10:00:03 and 10:00:00.600 gives 10:00:04, so the
    // lead stays between 2.5 and 3.5 s.
    if (now.msec() >= 500)
        ++seconds;
    return QTime(now.hour(), now.minute(), now.second()).addSecs(seconds);
}

BellScheduler &HeardBellDay::startDay()
{
    m_scheduler.reset();
    m_scheduler = std::make_unique<BellScheduler>(context, &bells);
    // Set before loadtoday(), so the factory is in place when the schedule is built.
    m_scheduler->dispatcher()->setPlayerFactory([](const Zone &zone) {
        auto *zonePlayer = new GstMediaPlayer(zone.output);
        zonePlayer->setStartupOptions(true, true);
        return zonePlayer;
    });
    m_scheduler->loadtoday(0);
    return *m_scheduler;
}

qint64 HeardBellDay::recorderMs(const SoundRecorder &recorder, const QTime &time)
{
    const qint64 wall = QDateTime(QDate::currentDate(), time).toMSecsSinceEpoch();
    // If the recording's zero is at 10:00:00.250, the time 10:00:03 gives 2750.
    return wall - recorder.wallClockAt(0).toMSecsSinceEpoch();
}
