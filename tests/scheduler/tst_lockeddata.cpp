// data.dat held by another program (a second connection inside BEGIN
// EXCLUSIVE) while the bell day runs on a virtual clock: a read that fails
// because the file is busy is not an empty day. Nothing ends the day, no
// countdown starts, no holiday is taken either way, one log line is written,
// and the first item after the file is free again plays in its own second.

#include "common/timer.h"
#include "data/sqlconnection.h"
#include "datafilelock.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString Plan = QStringLiteral("日常");
const QList<int> EveryDay = {1, 2, 3, 4, 5, 6, 7};
const QDate Monday(2026, 3, 2);
const QDate Tuesday(2026, 3, 3);
// Starts at the colon that follows the time stamp, so counting this text finds the line at
// whatever time it was written.
const QString WaitingLine =
    QStringLiteral("：数据文件正被其他程序使用，暂时无法读取今日计划，将每隔几秒自动重试。");

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

// Day of the month plus the time, so a play in the wrong second or on the wrong day both fail the
// comparison: "2 8:00:10" is Monday, 2 March, at ten seconds past eight.
QStringList playedTimes(const SchedulerFixture &f)
{
    QStringList times;
    for (const SchedulerFixture::Play &play : f.plays)
        times << play.at.toString(QStringLiteral("d H:mm:ss"));
    return times;
}

} // namespace

class TestLockedData final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A busy timeout is waited out in real time, which the virtual clock cannot shorten. 50 ms
    // keeps each attempt on the held file brief.
    void initTestCase() { SqlConnection::setBusyTimeout(50); }

    void lockedAtStart_waitsThenRingsFirstBellInItsSecond();
    void lockedOverMidnight_nextDayStillRings_data();
    void lockedOverMidnight_nextDayStillRings();
    void lockedOnAHoliday_holidayFoundOnceFree();
    void pauseWhileWaiting_resumeReadsAgain();
};

// The file is held from before the start until 8:00:00.5. The 7:59:30 item falls inside the hold
// and is lost; the 8:00:10 item falls after it and has to ring on time.
void TestLockedData::lockedAtStart_waitsThenRingsFirstBellInItsSecond()
{
    SchedulerFixture f(at(Monday, "7:59:00"));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, "7:59:30", f.soundFile("music/a.wav"), EveryDay);
    f.addRecord(Plan, "8:00:10", f.soundFile("music/b.wav"), EveryDay);
    // With this value the end of the day requests the shutdown countdown, so the spy below can
    // tell whether a day was ended.
    f.state.ShutdownAfterPlan = -1;

    // Taken after the plan and records are written, which needs the file, and before the scheduler
    // starts, so that its very first read is refused.
    DataFileLock lock(f.state.DataPath);
    QVERIFY(lock.hold());
    QVERIFY(!f.database.open());
    QCOMPARE(f.database.status(), Database::Status::Busy);
    QVERIFY(f.prompter.shown.isEmpty()); // not "damaged"
    QVERIFY(f.database.failureMessage().contains(QStringLiteral("正被其他程序使用")));

    BellScheduler &s = f.startScheduler();
    // Connected before the day is first read, so a countdown wrongly started by that read would be
    // counted too.
    QSignalSpy countdown(&s, &BellScheduler::shutdownCountdownRequested);
    s.dateChanged();
    QVERIFY(s.isWaitingForData());
    QVERIFY(!s.isRunning());
    QVERIFY(!s.status()->holidayVisible());

    // A minute and a half second of retries: enough for a line per attempt to show up as a count
    // above 1.
    f.virtualClock.advanceTo(at(Monday, "8:00:00.500"));
    QCOMPARE(countdown.count(), 0);
    QCOMPARE(f.logCount(WaitingLine), 1);
    QVERIFY(f.plays.isEmpty()); // 7:59:30 passed while the file was held

    // Leaves 9.5 seconds until the 8:00:10 item; a retry has to succeed within that time for the
    // item to be on schedule.
    lock.release();
    f.virtualClock.advanceTo(at(Monday, "8:01:00"));
    QVERIFY(!s.isWaitingForData());
    QCOMPARE(f.database.status(), Database::Status::Ready);
    // Only the later item: the read that succeeds after 8:00 does not make up for the bell that
    // passed during the hold.
    QCOMPARE(playedTimes(f), QStringList({"2 8:00:10"}));
    QCOMPARE(countdown.count(), 1); // the last item ended the day as usual
    QCOMPARE(f.logCount(WaitingLine), 1);
    QVERIFY(f.prompter.shown.isEmpty());
}

// The holds last 20 seconds, 25 minutes and almost two hours, each across midnight. The last one
// ends at 0:59:57, three seconds before Tuesday's first item at 1:00:00, so the retry interval
// must not have grown with the length of the wait.
void TestLockedData::lockedOverMidnight_nextDayStillRings_data()
{
    QTest::addColumn<QString>("lockedFrom");
    QTest::addColumn<QString>("releasedAt"); // on Tuesday

    QTest::newRow("a few seconds") << "23:59:54"
                                   << "0:00:14";
    QTest::newRow("a quarter hour") << "23:50:00"
                                    << "0:15:00";
    QTest::newRow("until just before the bell") << "23:00:00"
                                                << "0:59:57";
}

// Monday is read normally and is already over; the file is then held while the date changes.
// Tuesday must neither take over Monday's items nor pass for a day without items.
void TestLockedData::lockedOverMidnight_nextDayStillRings()
{
    QFETCH(QString, lockedFrom);
    QFETCH(QString, releasedAt);

    SchedulerFixture f(at(Monday, "23:00:00"));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, "1:00:00", f.soundFile("music/a.wav"), EveryDay);
    f.addRecord(Plan, "2:00:00", f.soundFile("music/b.wav"), EveryDay);
    f.state.ShutdownAfterPlan = -1;
    BellScheduler &s = f.startScheduler();
    QSignalSpy countdown(&s, &BellScheduler::shutdownCountdownRequested);

    // The main window's one-second clock changes the date at midnight.
    Timer *timer1 = f.clock.createTimer(&s);
    // Starts at Monday's date, so ticks before midnight do nothing and the first tick after it
    // reports the change once.
    QDate shown = f.clock.currentDate();
    QObject::connect(timer1, &Timer::timeout, &s, [&] {
        if (f.clock.currentDate() != shown) {
            shown = f.clock.currentDate();
            s.dateChanged();
        }
    });
    timer1->setInterval(1000);
    // The timer reports only a change of date, so Monday itself has to be announced here.
    s.dateChanged();
    QCOMPARE(countdown.count(), 1); // Monday's items are past: the day is over

    DataFileLock lock(f.state.DataPath);
    // In the row that locks from 23:00:00 the clock is already there and does not move.
    f.virtualClock.advanceTo(at(Monday, lockedFrom));
    QVERIFY(lock.hold());
    // Two seconds leave room for the one-second timer to notice the new date and for the first
    // read to be refused.
    f.virtualClock.advanceTo(at(Tuesday, "0:00:02"));
    QVERIFY(s.isWaitingForData());
    // Monday's items are gone even though Tuesday's could not be read, so yesterday's schedule
    // cannot ring today.
    QCOMPARE(s.schedule().Count, 0);
    QCOMPARE(countdown.count(), 1); // no empty day ended
    QCOMPARE(f.logCount(WaitingLine), 1);

    f.virtualClock.advanceTo(at(Tuesday, releasedAt));
    QCOMPARE(f.logCount(WaitingLine), 1);
    lock.release();
    f.virtualClock.advanceTo(at(Tuesday, "3:00:00"));
    QVERIFY(!s.isWaitingForData());
    QCOMPARE(playedTimes(f), QStringList({"3 1:00:00", "3 2:00:00"}));
    // The second request belongs to Tuesday, ended by its own last item at 2:00:00.
    QCOMPARE(countdown.count(), 2);
}

// Tuesday lies in the holiday of 3 to 4 March, but that is recorded in the file that is held. The
// holiday may be shown only once it has been read.
void TestLockedData::lockedOnAHoliday_holidayFoundOnceFree()
{
    SchedulerFixture f(at(Monday, "23:59:00"));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, "8:00:00", f.soundFile("music/a.wav"), EveryDay);
    f.addHoliday(QStringLiteral("春假"), QStringLiteral("3月3日"), QStringLiteral("3月4日"));
    BellScheduler &s = f.startScheduler();
    s.dateChanged();

    DataFileLock lock(f.state.DataPath);
    QVERIFY(lock.hold());
    f.virtualClock.advanceTo(at(Tuesday, "0:00:01"));
    // No timer watches the date in this test, so the change of day is announced by hand.
    s.dateChanged();
    QVERIFY(s.isWaitingForData());
    QVERIFY(!s.status()->holidayVisible());
    f.virtualClock.advanceTo(at(Tuesday, "0:01:00"));
    lock.release();
    // Nothing calls the scheduler after the release: its own retry has to find the holiday within
    // these three seconds.
    f.virtualClock.advanceTo(at(Tuesday, "0:01:03"));
    QVERIFY(!s.isWaitingForData());
    QVERIFY(s.status()->holidayVisible());
    QCOMPARE(s.status()->holidayCaption(), QStringLiteral("春假"));
    // An hour past the 8:00:00 item, which is set for every weekday; only the holiday keeps it
    // silent.
    f.virtualClock.advanceTo(at(Tuesday, "9:00:00"));
    QVERIFY(f.plays.isEmpty());
}

// Pausing cancels the wait for the file, and only the operator's resume starts reading again.
void TestLockedData::pauseWhileWaiting_resumeReadsAgain()
{
    SchedulerFixture f(at(Monday, "7:00:00"));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, "8:00:00", f.soundFile("music/a.wav"), EveryDay);
    DataFileLock lock(f.state.DataPath);
    QVERIFY(lock.hold());
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    QVERIFY(s.isWaitingForData());

    s.pauseresume();
    QVERIFY(!s.isWaitingForData()); // a pause is not ended by the file coming free
    lock.release();
    // Half an hour with the file free: a retry still running would have loaded the day and lifted
    // the pause by now.
    f.virtualClock.advanceTo(at(Monday, "7:30:00"));
    QCOMPARE(s.status()->pauseCaption(), BellStatus::pausedCaption());

    // The resume has to read the day afresh, since no read has succeeded so far; the 8:00:00 item
    // can only come from this one.
    s.pauseresume();
    f.virtualClock.advanceTo(at(Monday, "8:00:05"));
    QCOMPARE(playedTimes(f), QStringList({"2 8:00:00"}));
}

QTEST_GUILESS_MAIN(TestLockedData)
#include "tst_lockeddata.moc"
