/*
 * Runs a day's bell plan on a virtual clock and checks which items play, in which second, and what
 * reaches the player, the log, the today list and the status. A test makes a Day, adds its
 * records, and lets start() build the schedule from them. Moving the time with advanceTo or
 * advanceUntil then fires the timers on the way, while setNow moves it without firing any, like a
 * blocked thread. The expected intervals matter as much as the plays, since the scheduler sets its
 * next tick from the seconds left.
 */
#include "common/timer.h"
#include "playback/playdispatcher.h"
#include "playback/timedplay.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString Plan = QStringLiteral("日常");
// Weekday columns count from Sunday as 1 to Saturday as 7, so Monday is 2.
const QList<int> EveryDay = {1, 2, 3, 4, 5, 6, 7};
// The weekday is worked out from the date, so each constant has to fall on the day it is named
// after.
const QDate Monday(2026, 3, 2);
const QDate Tuesday(2026, 3, 3);
const QDate Friday(2026, 3, 6);
const QDate Saturday(2026, 3, 7);
const QDate Sunday(2026, 3, 8);
// The line break is part of the text, so two of these in a row can be matched against the end of
// the log.
const QString Warning = QStringLiteral("警告：记录数超过88，超出部分将无效！！\r\n");

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

// A fixture whose current plan has one sound file per start time, every day.
struct Day
{
    // This only stores the records. Nothing is scheduled before start(), so a test can still add
    // records, change the plan or connect a spy.
    explicit Day(const QDateTime &start, const QStringList &times = {}) : f(start)
    {
        f.setCurrentPlan(Plan);
        for (const QString &time : times)
            add(time);
    }

    // The file is named after the start time, as in music/8:00:00.wav, which lets a test work out
    // the file from the time. The path returned is the one expected in the player's calls.
    QString add(const QString &time, const QString &endtime = QString(), int volume = 100,
                const QList<int> &weekdays = EveryDay)
    {
        const QString file = f.soundFile(QStringLiteral("music/%1.wav").arg(time));
        f.addRecord(Plan, time, file, weekdays, endtime, volume);
        return file;
    }

    BellScheduler &start()
    {
        // dateChanged() does the build. Tests that must act between the two steps, or build with
        // loadtoday(), call startScheduler() directly.
        BellScheduler &scheduler = f.startScheduler();
        scheduler.dateChanged();
        return scheduler;
    }

    BellScheduler &s() { return f.scheduler(); }
    TodayList &list() { return *f.scheduler().todayList(); }
    BellStatus &status() { return *f.scheduler().status(); }
    void advanceTo(const QDate &date, const QString &time)
    {
        f.virtualClock.advanceTo(at(date, time));
    }

    // Steps 10 ms at a time until done() holds; false when limit comes first.
    template<typename Done> bool advanceUntil(Done done, const QDateTime &limit)
    {
        // The condition is tested before the limit, so one that holds exactly at the limit still
        // counts. A caller sees a change at most 10 ms after it happened.
        while (!done()) {
            if (f.virtualClock.now() >= limit)
                return false;
            f.virtualClock.advance(10);
        }
        return true;
    }

    SchedulerFixture f;
};

} // namespace

// Every row makes its own Day with its own clock and plan, so the slots don't depend on their
// order.
class TestBellScheduler final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prepare_aheadOfItsSecondOnceThenPlayed();
    void prepare_droppedWhenNoLongerDue_data();
    void prepare_droppedWhenNoLongerDue();
    void prepare_folderPlaysThePlaylistPrepared();
    void prepare_programIsNotStartedEarly();
    void prepare_failureIsLoggedAtOnce();
    void build_findsFirstPendingItem_data();
    void build_findsFirstPendingItem();
    void build_selectsWeekdayColumn_data();
    void build_selectsWeekdayColumn();
    void build_copiesRecordsIntoItemsAndList();
    void build_keepsFirst88Items();
    void build_emptyDayEndsAtOnce_data();
    void build_emptyDayEndsAtOnce();

    void clock_intervalFollowsSecondsLeft_data();
    void clock_intervalFollowsSecondsLeft();
    void clock_playsInStartSecondAndMovesOn();
    void clock_passesMissedItemsOnePerTick();
    void clock_itemsOneSecondApartBothPlay();
    void clock_lastItemEndsDay_data();
    void clock_lastItemEndsDay();
    void clock_nothingToPlayLeavesNoMark();

    void day_everyItemPlaysOnceInItsSecond();
    void day_startedLateNeverPlaysPastItems();
    void rebuild_inThePlayedSecondDoesNotPlayAgain_data();
    void rebuild_inThePlayedSecondDoesNotPlayAgain();

    void pause_resumeSkipsWhatPassed();
    void pause_endsAtMidnight();
    void dateChanged_emptiesLogAndBuildsNewWeekday();

    void holiday_silencesExactlyItsDays_data();
    void holiday_silencesExactlyItsDays();
    void holiday_firstStoredPeriodNamesTheDay();

    void stopTimer_intervalAndFade_data();
    void stopTimer_intervalAndFade();
    void stopTimer_fadesThenStopsInStopSecond_data();
    void stopTimer_fadesThenStopsInStopSecond();
    void stopTimer_stopSecond_data();
    void stopTimer_stopSecond();
    void stopTimer_missedStopSecondLeavesPlayer();

    void lingshidiao_yesRunsOtherWeekday();
    void lingshidiao_noChangesNothing();
    void lingshidiao_onHolidayStillFindsHoliday();
};

// Items at 8:00:00, 9:00:00, 10:00:00.
void TestBellScheduler::build_findsFirstPendingItem_data()
{
    // An item stays pending through the whole of its start second, so 9:00:00.800 still gives item
    // 2. After the last item Pos is one past the count, here 4.
    QTest::addColumn<QString>("buildAt");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("running");

    QTest::newRow("before the first") << "7:00:00.000" << 1 << true;
    QTest::newRow("between") << "8:30:00.000" << 2 << true;
    QTest::newRow("in the start second") << "9:00:00.000" << 2 << true;
    QTest::newRow("late in the start second") << "9:00:00.800" << 2 << true;
    QTest::newRow("after the last") << "10:00:01.000" << 4 << false;
}

void TestBellScheduler::build_findsFirstPendingItem()
{
    QFETCH(QString, buildAt);
    QFETCH(int, pos);
    QFETCH(bool, running);

    Day day(at(Monday, buildAt), {"8:00:00", "9:00:00", "10:00:00"});
    BellScheduler &s = day.start();

    QCOMPARE(s.schedule().Count, 3);
    QCOMPARE(s.schedule().Pos, pos);
    // A build sets a first short tick of 100 ms, and the interval 0 stands for a stopped clock.
    QCOMPARE(s.scheduleClock()->interval(), running ? 100 : 0);
    QCOMPARE(s.schedule().CurrentStartTime.isEmpty(), !running);
    // Once the day is over Pos is 4 and points past the three items, so Items[pos] is read only
    // while the clock runs.
    if (running)
        QCOMPARE(s.schedule().CurrentStartTime, s.schedule().Items[pos].StartTime);
    // The list has seven rows more than items: 3 + 7 here, and 88 + 7 = 95 in the test of the
    // largest plan. Row 4 is looked at too, because the marker goes there when all items have
    // passed.
    QCOMPARE(day.list().rows(), 10);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(day.list().status(row), row == pos ? TodayList::marker() : QString());
}

void TestBellScheduler::build_selectsWeekdayColumn_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("weekday");

    QTest::newRow("Sunday is xq1") << Sunday << 0 << 1;
    QTest::newRow("Monday is xq2") << Monday << 0 << 2;
    QTest::newRow("Saturday is xq7") << Saturday << 0 << 7;
    // An argument other than 0 replaces the weekday of the date; 0 takes it from the clock.
    QTest::newRow("loadtoday(2) on a Friday") << Friday << 2 << 2;
    QTest::newRow("loadtoday(1) on a Friday") << Friday << 1 << 1;
}

void TestBellScheduler::build_selectsWeekdayColumn()
{
    QFETCH(QDate, date);
    QFETCH(int, argument);
    QFETCH(int, weekday);

    Day day(at(date, "6:00:00"));
    // Record n is set for column n alone, at 8:01 to 8:07, so one item is left and its target
    // tells which column was read.
    for (int n = 1; n <= 7; ++n)
        day.f.addRecord(Plan, QStringLiteral("8:0%1:00").arg(n), QStringLiteral("xq%1.wav").arg(n),
                        {n});
    BellScheduler &s = day.f.startScheduler();
    s.loadtoday(argument);

    QCOMPARE(s.schedule().Count, 1);
    QCOMPARE(s.schedule().Items[1].Target, QStringLiteral("xq%1.wav").arg(weekday));
}

void TestBellScheduler::build_copiesRecordsIntoItemsAndList()
{
    Day day(at(Monday, "6:00:00"));
    day.f.setBell(4, QStringLiteral("预备铃"), day.f.soundFile("bells/4.wav"), true);
    day.f.addRecord(Plan, "8:05:00", "bell4", EveryDay, QString(), 80);
    day.f.addRecord(Plan, "13:05:30", "music\\午休.mp3", EveryDay, "13:10:00", 60);
    // Added last and written with a leading zero, this record must come out first and as 7:30:00.
    // Ordering the written times as text would fail too, as it would put 13:05:30 before 8:05:00.
    day.f.addRecord(Plan, "07:30:00", "早.wav", EveryDay); // a time another tool wrote
    BellScheduler &s = day.start();

    const TodaySchedule &t = s.schedule();
    QCOMPARE(t.Count, 3);
    QCOMPARE(t.Items[1].StartTime, QStringLiteral("7:30:00"));
    // The item keeps the key bell4, while the list shows the bell's name, as row2 below expects.
    QCOMPARE(t.Items[2].Target, QStringLiteral("bell4"));
    QCOMPARE(t.Items[2].StartTime, QStringLiteral("8:05:00"));
    QCOMPARE(t.Items[2].StopTime, QString());
    QCOMPARE(t.Items[2].Volume, 80);
    QCOMPARE(t.Items[3].StopTime, QStringLiteral("13:10:00"));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(t.Items[i].Position, i);
    QCOMPARE(day.status().planName(), Plan);
    QCOMPARE(day.f.state.CurrentPlan, Plan);

    const TodayList &list = day.list();
    QCOMPARE(list.text(0, 3), QStringLiteral("         播放音乐        "));
    const QStringList row2 = {QString(), "2", "8:05:00", "预备铃", QString(), "80", QString()};
    const QStringList row3 = {QString(),  "3",  "13:05:30", "music\\午休.mp3",
                              "13:10:00", "60", QString()};
    for (int column = 0; column < TodayList::Columns; ++column) {
        QCOMPARE(list.text(2, column), row2.at(column));
        QCOMPARE(list.text(3, column), row3.at(column));
    }
}

void TestBellScheduler::build_keepsFirst88Items()
{
    Day day(at(Monday, "5:00:00"));
    // Record i starts i minutes after 6:00, so the 88th, with i = 87, is at 7:27:00. The last two
    // records are dropped, and two warning lines are expected.
    for (int i = 0; i < 90; ++i)
        day.add(QTime(6, 0).addSecs(60 * i).toString("H:mm:ss"));
    // An earlier line shows that the warnings are appended to the log and don't replace it.
    day.f.log.addLine(QStringLiteral("：before"));
    BellScheduler &s = day.f.startScheduler();
    s.loadtoday(0);

    QCOMPARE(s.schedule().Count, 88);
    QCOMPARE(s.schedule().Items[88].StartTime, QStringLiteral("7:27:00"));
    QVERIFY(day.f.log.text().endsWith(Warning + Warning));
    QCOMPARE(day.f.logCount(Warning), 2);
    QCOMPARE(day.list().rows(), 95);
}

void TestBellScheduler::build_emptyDayEndsAtOnce_data()
{
    QTest::addColumn<QString>("currentPlan");
    QTest::addColumn<bool>("holiday");
    QTest::addColumn<QString>("stateText");

    QTest::newRow("no current plan") << QString() << false << QStringLiteral("尚未启用任何计划");
    QTest::newRow("no record for the weekday")
        << QStringLiteral("空计划") << false << QStringLiteral("今日计划中没有项目");
    QTest::newRow("holiday") << Plan << true << QStringLiteral("今日计划中没有项目");
}

void TestBellScheduler::build_emptyDayEndsAtOnce()
{
    QFETCH(QString, currentPlan);
    QFETCH(bool, holiday);
    QFETCH(QString, stateText);

    Day day(at(Monday, "6:00:00"), {"8:00:00"});
    // This plan's record is for Sunday only and the test runs on a Monday, so the plan exists but
    // has nothing for the day.
    day.f.addRecord(QStringLiteral("空计划"), "8:00:00", "x.wav", {1});
    day.f.setCurrentPlan(currentPlan);
    // The holiday row keeps the plan with its 8:00 record, so it is the holiday alone that empties
    // the day.
    if (holiday)
        day.f.addHoliday(QStringLiteral("春假"), "3月1日", "3月8日");
    day.f.state.ShutdownAfterPlan = -1;
    BellScheduler &s = day.f.startScheduler();
    // The countdown is requested while the day is being built, so the spy has to be connected
    // before dateChanged().
    QSignalSpy countdown(&s, &BellScheduler::shutdownCountdownRequested);
    s.dateChanged();

    QCOMPARE(s.scheduleClock()->interval(), 0);
    QVERIFY(s.schedule().CurrentStartTime.isEmpty());
    // An empty day shows 15 blank rows, not the seven spare ones that follow real items.
    QCOMPARE(day.list().rows(), 15);
    QCOMPARE(day.list().status(1), QString());
    QCOMPARE(day.status().stateText(), stateText);
    QCOMPARE(day.status().pauseCaption(), QStringLiteral("暂停"));
    QCOMPARE(day.status().holidayVisible(), holiday);
    QCOMPARE(day.status().holidayToolTip(),
             holiday ? QStringLiteral("每年的节假日：春假") : QString());
    QCOMPARE(countdown.count(), 1);
    QCOMPARE(day.f.state.ExitMode, 8);
    // Passing 8:00 proves that the record of the plan stays silent, not just that the clock looked
    // stopped at the build.
    day.advanceTo(Monday, "9:00:00");
    QVERIFY(day.f.plays.isEmpty());
}

void TestBellScheduler::clock_intervalFollowsSecondsLeft_data()
{
    // The wait is 200 ms for each second left, at most 10 s: 49 s gives 9800 ms, 50 s and 120 s
    // give 10000. Waiting a fifth of the remaining time makes the ticks closer as the bell nears,
    // so they don't jump over its second.
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<int>("interval");

    QTest::newRow("120 s") << 120 << 10000;
    QTest::newRow("50 s") << 50 << 10000;
    QTest::newRow("49 s") << 49 << 9800;
    QTest::newRow("20 s") << 20 << 4000;
    QTest::newRow("5 s") << 5 << 1000;
    QTest::newRow("3 s") << 3 << 600;
    QTest::newRow("1 s") << 1 << 200;
}

void TestBellScheduler::prepare_aheadOfItsSecondOnceThenPlayed()
{
    Day day(at(Monday, "7:59:40"));
    const QString file = day.add("8:00:00", QString(), 80);
    day.add("8:30:00");
    day.start();

    // Five seconds ahead is the limit: at 7:59:54.900 nothing has been prepared. By 7:59:59.900
    // several ticks have passed, yet there is one call, with the volume 80 already turned into the
    // player's -820.
    day.advanceTo(Monday, "7:59:54.900");
    QCOMPARE(day.f.player.preparations, QStringList());
    day.advanceTo(Monday, "7:59:59.900");
    QCOMPARE(day.f.player.preparations, QStringList{"prepare(" + file + ",-820)"});
    // Preparing must not touch what the player is playing now, so setFile waits for the start
    // second.
    QVERIFY(day.f.player.calls.filter("setFile").isEmpty());

    day.advanceTo(Monday, "8:00:00.300");
    QCOMPARE(day.f.player.calls.filter("setFile"), QStringList{"setFile(" + file + ")"});
    day.advanceTo(Monday, "8:29:50");
    // The played item took its preparation: nothing is left to drop.
    QCOMPARE(day.f.player.preparations, QStringList{"prepare(" + file + ",-820)"});
}

void TestBellScheduler::prepare_droppedWhenNoLongerDue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("dropped");
    // The first three changes leave nothing due at 8:00:00. The rebuild ends with the same item
    // pending, and its preparation must survive.
    QTest::newRow("pause") << "pause" << true;
    QTest::newRow("emergency signal") << "hold" << true;
    QTest::newRow("holiday from today") << "holiday" << true;
    QTest::newRow("rebuild with the same item") << "rebuild" << false;
}

// What no longer matches the pending item is dropped; what still does is kept.
void TestBellScheduler::prepare_droppedWhenNoLongerDue()
{
    QFETCH(QString, change);
    QFETCH(bool, dropped);
    Day day(at(Monday, "7:59:40"), {"8:00:00"});
    BellScheduler &s = day.start();
    day.advanceTo(Monday, "7:59:57");
    // At three seconds before the bell the item is already prepared, so each change below meets a
    // preparation to drop or keep.
    QCOMPARE(day.f.player.preparations.size(), 1);

    if (change == "pause") {
        s.pauseresume();
    } else if (change == "hold") {
        s.setHeld(true);
    } else if (change == "holiday") {
        // A period includes its first day, so one that starts on March 2 covers this Monday. The
        // running schedule is not changed until loadtoday() builds it again.
        QVERIFY(day.f.addHoliday(QStringLiteral("假期"), QStringLiteral("3月2日"),
                                 QStringLiteral("3月3日")));
        s.loadtoday(0);
    } else {
        s.loadtoday(0);
    }
    // The time stops just short of 8:00:00, so that no play adds to what the player recorded.
    day.advanceTo(Monday, "7:59:59.900");
    // Two entries are the preparation and its "discard". One entry means it was neither dropped
    // nor made a second time.
    QCOMPARE(day.f.player.preparations.size(), dropped ? 2 : 1);
    if (dropped)
        QCOMPARE(day.f.player.preparations.last(), QStringLiteral("discard"));
}

void TestBellScheduler::prepare_folderPlaysThePlaylistPrepared()
{
    Day day(at(Monday, "7:59:40"));
    day.f.soundFile(QStringLiteral("music/folder/a.wav"));
    day.f.soundFile(QStringLiteral("music/folder/b.mp3"));
    day.f.addRecord(Plan, "8:00:00", QStringLiteral("music\\folder\\"), EveryDay);
    day.start();
    day.advanceTo(Monday, "7:59:58");
    QCOMPARE(day.f.player.preparations.size(), 1);
    const QString prepared = day.f.player.preparations.first();
    // A folder is turned into a playlist file when it is prepared, so the player is given an .m3u
    // and not the folder.
    QVERIFY2(prepared.contains(".m3u,"), qPrintable(prepared));

    day.advanceTo(Monday, "8:00:00.300");
    // value(0) gives an empty text if nothing was played, which then fails the comparison instead
    // of reading past the list.
    const QString played = day.f.player.calls.filter("setFile").value(0);
    // Both "setFile(" and "prepare(" are 8 characters long. What follows, up to the closing
    // bracket or the comma, is the playlist's path, and it must be the same: a playlist made anew
    // at 8:00:00 would leave the prepared one unused.
    QCOMPARE(played.mid(8, played.size() - 9), prepared.mid(8, prepared.indexOf(',') - 8));
}

void TestBellScheduler::prepare_programIsNotStartedEarly()
{
    Day day(at(Monday, "7:59:40"));
    const QString program = day.f.tree.file(QStringLiteral("run.sh"), "#!/bin/sh\nexit 0\n");
    // The script has to be executable for the run at 8:00:00 to be logged as a success.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    day.f.addRecord(Plan, "8:00:00", program, EveryDay);
    day.start();
    day.advanceTo(Monday, "7:59:59.900");
    QCOMPARE(day.f.player.preparations, QStringList());
    QVERIFY2(!day.f.log.text().contains(QStringLiteral("执行")), qPrintable(day.f.log.text()));
    day.advanceTo(Monday, "8:00:00.300");
    QVERIFY2(day.f.log.text().contains(QStringLiteral("执行成功")), qPrintable(day.f.log.text()));
}

// A file gone since the day was built is told when it is prepared, and a
// file the player could not ready as soon as it says so: seconds before the
// bell, while it can still be mended. The play is tried all the same.
void TestBellScheduler::prepare_failureIsLoggedAtOnce()
{
    Day day(at(Monday, "7:59:40"));
    const QString gone = day.add("8:00:00");
    const QString broken = day.add("8:00:10");
    day.start();
    // The file goes after the build, which would itself have logged a file that wasn't there. The
    // line expected below can therefore only come from the preparation at 7:59:55, and it may
    // appear once, however many ticks follow.
    QVERIFY(QFile::remove(gone));
    day.advanceTo(Monday, "7:59:57");
    QCOMPARE(day.f.logCount(QStringLiteral("7:59:55：") + gone +
                            QStringLiteral(" 不存在，到时将无法播放！")),
             1);

    day.advanceTo(Monday, "8:00:06");
    QCOMPARE(day.f.player.preparations.last(), "prepare(" + broken + ",-20)");
    // The test emits the player's signal itself, and the time in the log line is that of the
    // signal, 8:00:06, not that of the preparation.
    Q_EMIT day.f.player.prepareFailed(broken, QStringLiteral("文件无法解码"));
    QVERIFY2(
        day.f.log.text().contains(QStringLiteral("8:00:06：") + broken +
                                  QStringLiteral(" 无法预先打开：文件无法解码，到时将无法播放！")),
        qPrintable(day.f.log.text()));
    day.advanceTo(Monday, "8:00:10.300");
    QCOMPARE(day.f.player.calls.filter("setFile").last(), "setFile(" + broken + ")");
}

void TestBellScheduler::clock_intervalFollowsSecondsLeft()
{
    QFETCH(int, secondsLeft);
    QFETCH(int, interval);

    const QDateTime start = at(Monday, "8:00:00").addSecs(-secondsLeft);
    Day day(start, {"8:00:00"});
    BellScheduler &s = day.start();
    QCOMPARE(s.scheduleClock()->interval(), 100);
    // The first tick comes 100 ms after the build. The seconds left are counted in whole clock
    // seconds, so they are still the full number and the interval can be worked out from it
    // exactly.
    day.f.virtualClock.advance(100);

    QCOMPARE(s.schedule().SecondsLeft, secondsLeft);
    QCOMPARE(s.scheduleClock()->interval(), interval);
}

void TestBellScheduler::clock_playsInStartSecondAndMovesOn()
{
    Day day(at(Monday, "7:58:00"));
    const QString file = day.add("8:00:00", QString(), 80);
    day.add("8:30:00");
    BellScheduler &s = day.start();

    // The limit is the end of the start second, so a play that comes late fails here.
    QVERIFY(day.advanceUntil([&] { return !day.f.plays.isEmpty(); }, at(Monday, "8:00:01")));
    const SchedulerFixture::Play play = day.f.plays.first();
    QCOMPARE(play.at.time().second(), 0);
    QCOMPARE(play.at.time().minute(), 0);
    QCOMPARE(play.row, 1);
    QCOMPARE(play.file, file);
    // The order is part of the check: the repeat count is set before the file, and the volume
    // after it.
    QCOMPARE(day.f.player.calls,
             QStringList({"setRepeatCount(1)", "setFile(" + file + ")", "setVolume(-820)"}));
    QCOMPARE(day.f.log.text(), QStringLiteral("8:00:00:铃声播放成功！\r\n"));
    // 1200 ms is longer than a second, so the next tick can't fall into the second that has just
    // been played.
    QCOMPARE(s.scheduleClock()->interval(), 1200);
    QCOMPARE(day.list().status(1), TodayList::played());
    QCOMPARE(day.list().status(2), TodayList::marker());
    QCOMPARE(s.schedule().Pos, 2);
    QCOMPARE(s.schedule().CurrentStartTime, QStringLiteral("8:30:00"));

    day.advanceTo(Monday, "8:29:00");
    QCOMPARE(day.f.plays.size(), 1);
}

void TestBellScheduler::clock_passesMissedItemsOnePerTick()
{
    // Three items pass while the clock is held up and the fourth is still ahead.
    Day day(at(Monday, "7:59:50"), {"8:00:00", "8:00:01", "8:00:02", "9:00:00"});
    BellScheduler &s = day.start();
    day.advanceTo(Monday, "7:59:58");
    // The window thread was held up: the clock moves on while no timer fires.
    day.f.virtualClock.setNow(at(Monday, "8:00:03"));

    QList<QPair<QTime, int>> moves; // when the marker moved on, and to which item
    int pos = s.schedule().Pos;
    // The position is looked at every 10 ms, so each move is noted with its time before the next
    // can happen. The search ends at item 4 or at 8:00:10.
    day.advanceUntil(
        [&] {
            if (s.schedule().Pos != pos) {
                pos = s.schedule().Pos;
                moves.append({day.f.clock.now().time(), pos});
            }
            return pos == 4;
        },
        at(Monday, "8:00:10"));

    // One tick gives up one item, and the next tick follows after 200 ms. All three are passed
    // without a play or a mark, because their seconds are over.
    QCOMPARE(moves.size(), 3);
    QCOMPARE(moves.at(1).first, moves.at(0).first.addMSecs(200));
    QCOMPARE(moves.at(2).first, moves.at(1).first.addMSecs(200));
    QVERIFY(day.f.plays.isEmpty());
    QVERIFY(day.f.player.calls.isEmpty());
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(day.list().status(row), QString());
    QCOMPARE(day.list().status(4), TodayList::marker());
    QCOMPARE(s.scheduleClock()->interval(), 200);
    // After the delay the schedule goes on as usual, with only the item still ahead being played.
    day.advanceTo(Monday, "9:00:01");
    QCOMPARE(day.f.playedStartTimes(), QStringList({"9:00:00"}));
}

void TestBellScheduler::clock_itemsOneSecondApartBothPlay()
{
    Day day(at(Monday, "7:59:00"), {"8:00:00", "8:00:01", "8:00:02"});
    day.start();
    // The wait of 1200 ms after a play still fits items one second apart: a play at 8:00:00.100
    // would be followed by ticks at 8:00:01.300 and 8:00:02.500, each inside the next item's
    // second.
    day.advanceTo(Monday, "8:00:05");

    QCOMPARE(day.f.playedStartTimes(), QStringList({"8:00:00", "8:00:01", "8:00:02"}));
    for (const SchedulerFixture::Play &play : std::as_const(day.f.plays))
        QCOMPARE(play.at.time().toString("H:mm:ss"), play.startTime);
}

void TestBellScheduler::clock_lastItemEndsDay_data()
{
    QTest::addColumn<int>("shutdownAfterPlan");
    QTest::newRow("shutdown off") << 0;
    QTest::newRow("shutdown on") << -1;
}

void TestBellScheduler::clock_lastItemEndsDay()
{
    QFETCH(int, shutdownAfterPlan);

    // The first item has passed before the build, so the single play is also the last of the day.
    Day day(at(Monday, "7:59:00"), {"7:00:00", "8:00:00"});
    day.f.state.ShutdownAfterPlan = qint16(shutdownAfterPlan);
    BellScheduler &s = day.start();
    QSignalSpy countdown(&s, &BellScheduler::shutdownCountdownRequested);
    QVERIFY(day.advanceUntil([&] { return !day.f.plays.isEmpty(); }, at(Monday, "8:00:01")));

    QVERIFY(s.schedule().CurrentStartTime.isEmpty());
    // Playing the last item leaves Pos on it, though the marker moves to the row after it. This
    // differs from a build after the last item, where Pos is one past the count.
    QCOMPARE(s.schedule().Pos, 2);
    QCOMPARE(day.list().status(2), TodayList::played());
    QCOMPARE(day.list().status(3), TodayList::marker());
    QCOMPARE(countdown.count(), shutdownAfterPlan ? 1 : 0);
    QCOMPARE(day.f.state.ExitMode, shutdownAfterPlan ? 8 : 1);
    QCOMPARE(s.scheduleClock()->interval(), 1200); // one more tick finds nothing pending
    day.f.virtualClock.advance(1200);
    QCOMPARE(s.scheduleClock()->interval(), 0);
    // The extra tick finds the day already ended and must not ask for the shutdown a second time.
    QCOMPARE(countdown.count(), shutdownAfterPlan ? 1 : 0);
}

void TestBellScheduler::clock_nothingToPlayLeavesNoMark()
{
    Day day(at(Monday, "7:59:00"));
    // This bell has its file but is set up with false. It passes without a sound and without a
    // line in the log.
    day.f.setBell(1, QStringLiteral("上课"), day.f.soundFile("bells/1.wav"), false);
    day.f.addRecord(Plan, "8:00:00", "bell1", EveryDay);
    day.f.addRecord(Plan, "8:00:30", "missing.wav", EveryDay);
    day.add("9:00:00");
    BellScheduler &s = day.start();
    day.advanceTo(Monday, "8:01:00");

    QCOMPARE(s.schedule().Pos, 3);
    QCOMPARE(day.list().status(1), QString());
    QCOMPARE(day.list().status(2), QString());
    QCOMPARE(day.list().status(3), TodayList::marker());
    QVERIFY(day.f.player.calls.isEmpty());
    // The missing file is reported twice: by the build at 7:59:00 and again at 8:00:30, when its
    // play fails. Neither item gets the played mark, and the day goes on to item 3.
    QCOMPARE(day.f.log.text(),
             QStringLiteral("7:59:00：missing.wav 不存在，到时将无法播放！\r\n"
                            "8:00:30:铃声播放失败!请检查下列文件:missing.wav\r\n"));
}

void TestBellScheduler::day_everyItemPlaysOnceInItsSecond()
{
    Day day(at(Monday, "5:00:00"));
    // Gaps from one second to an hour, in a repeating pattern.
    const QList<int> gaps = {1, 2, 3, 5, 9, 17, 49, 50, 51, 299, 1, 3600};
    QTime time(6, 0);
    QStringList times;
    for (int i = 0; i < 88; ++i) {
        times << time.toString("H:mm:ss");
        day.add(times.last(), QString(), i % 101);
        time = time.addSecs(gaps.at(i % gaps.size()));
    }
    BellScheduler &s = day.start();
    day.advanceTo(Monday, "23:59:59");

    QCOMPARE(day.f.playedStartTimes(), times);
    // The whole day's plays are checked: each in its own second, and each with the file named
    // after that time, so no two items can have been swapped.
    for (const SchedulerFixture::Play &play : std::as_const(day.f.plays)) {
        QCOMPARE(play.at.time().toString("H:mm:ss"), play.startTime);
        QCOMPARE(play.file, day.f.tree.path("music/" + play.startTime + ".wav"));
    }
    for (int row = 1; row <= 88; ++row)
        QCOMPARE(day.list().status(row), TodayList::played());
    QCOMPARE(day.list().status(89), TodayList::marker());
    // The list has scrolled so that six rows are visible above the last item played.
    QCOMPARE(day.list().firstVisibleRow(), 88 - 6);
    QCOMPARE(s.scheduleClock()->interval(), 0);
}

void TestBellScheduler::day_startedLateNeverPlaysPastItems()
{
    // The day starts 0.4 s into the third item's second, so that item still plays, while the one a
    // second earlier is left unplayed and unmarked.
    Day day(at(Monday, "12:00:00.400"), {"8:00:00", "11:59:59", "12:00:00", "13:00:00"});
    BellScheduler &s = day.start();
    QCOMPARE(s.schedule().Pos, 3);
    QCOMPARE(day.list().status(1), QString());
    QCOMPARE(day.list().status(2), QString());
    day.advanceTo(Monday, "23:00:00");

    QCOMPARE(day.f.playedStartTimes(), QStringList({"12:00:00", "13:00:00"}));
    QCOMPARE(day.list().status(1), QString());
    QCOMPARE(day.list().status(2), QString());
}

void TestBellScheduler::rebuild_inThePlayedSecondDoesNotPlayAgain_data()
{
    QTest::addColumn<bool>("pauseAndResume");
    QTest::newRow("rebuild by another window") << false;
    QTest::newRow("pause button clicked twice") << true;
}

void TestBellScheduler::rebuild_inThePlayedSecondDoesNotPlayAgain()
{
    QFETCH(bool, pauseAndResume);

    Day day(at(Monday, "7:59:00"), {"8:00:00", "9:00:00"});
    BellScheduler &s = day.start();
    QVERIFY(day.advanceUntil([&] { return !day.f.plays.isEmpty(); }, at(Monday, "8:00:01")));
    // At 8:00:00.700 the start second is not over, and a build in that second would normally find
    // the item pending. The scheduler therefore has to remember that it was played.
    day.advanceTo(Monday, "8:00:00.700");
    if (pauseAndResume) {
        s.pauseresume();
        s.pauseresume();
    } else {
        s.loadtoday(0);
    }

    // The rebuild goes straight to the second item, and the list of plays below shows 8:00:00
    // once.
    QCOMPARE(s.schedule().Pos, 2);
    day.advanceTo(Monday, "9:30:00");
    QCOMPARE(day.f.playedStartTimes(), QStringList({"8:00:00", "9:00:00"}));
}

void TestBellScheduler::pause_resumeSkipsWhatPassed()
{
    Day day(at(Monday, "7:50:00"), {"8:00:00", "8:02:00"});
    BellScheduler &s = day.start();
    QSignalSpy trayIcon(&day.status(), &BellStatus::trayIconRequested);
    day.advanceTo(Monday, "7:59:00");

    s.pauseresume();
    QCOMPARE(s.scheduleClock()->interval(), 0);
    QCOMPARE(day.status().pauseCaption(), QStringLiteral("运行"));
    QCOMPARE(day.status().stateText(), QStringLiteral("已停止"));
    QCOMPARE(day.status().stateColor(), Qt::red);
    QVERIFY(day.status().pausedIcon());
    QVERIFY(day.status().trayPauseChecked());
    QCOMPARE(day.status().trayTip(), QStringLiteral("Zorvane音乐打铃系统  已暂停"));
    QCOMPARE(trayIcon.count(), 1);
    QCOMPARE(s.schedule().CurrentStartTime, QStringLiteral("8:00:00")); // unchanged
    // The first item's second goes by during the pause, with the clock stopped.
    day.advanceTo(Monday, "8:01:00");
    QVERIFY(day.f.plays.isEmpty());

    s.pauseresume();
    QCOMPARE(day.status().pauseCaption(), QStringLiteral("暂停"));
    QCOMPARE(day.status().stateText(), QStringLiteral("正在运行"));
    QCOMPARE(day.status().stateColor(), Qt::white);
    QVERIFY(!day.status().pausedIcon());
    QVERIFY(!day.status().trayPauseChecked());
    QCOMPARE(day.status().trayTip(), QStringLiteral("Zorvane音乐打铃系统  正在运行"));
    QCOMPARE(trayIcon.count(), 2);
    // Resuming builds the day again from the present time, so the item that passed is skipped, not
    // played late, and the clock starts with its first 100 ms tick.
    QCOMPARE(s.schedule().Pos, 2);
    QCOMPARE(s.scheduleClock()->interval(), 100);
    day.advanceTo(Monday, "9:00:00");
    QCOMPARE(day.f.playedStartTimes(), QStringList({"8:02:00"}));
}

void TestBellScheduler::pause_endsAtMidnight()
{
    Day day(at(Monday, "22:00:00"), {"8:00:00"});
    BellScheduler &s = day.start();
    s.pauseresume();
    day.advanceTo(Tuesday, "0:00:00.300");
    // Nothing in this test watches the date, so the test reports the new day itself. That call
    // ends the pause and builds Tuesday.
    s.dateChanged();

    QCOMPARE(day.status().pauseCaption(), QStringLiteral("暂停"));
    QCOMPARE(day.status().stateText(), QStringLiteral("正在运行"));
    day.advanceTo(Tuesday, "9:00:00");
    QCOMPARE(day.f.playedStartTimes(), QStringList({"8:00:00"}));
}

void TestBellScheduler::dateChanged_emptiesLogAndBuildsNewWeekday()
{
    Day day(at(Monday, "23:00:00"));
    // Column 2 is Monday and column 3 is Tuesday. The item at 0:00:30 is there to show that the
    // new day is built in time for its first half minute.
    day.add("23:30:00", QString(), 100, {2});
    day.add("0:00:30", QString(), 100, {3});
    day.add("8:00:00", QString(), 100, {3});
    BellScheduler &s = day.start();
    QCOMPARE(s.schedule().Count, 1);

    // The main window's one-second clock: its date text changes at midnight.
    Timer *timer1 = day.f.clock.createTimer(&s);
    QDate shown = day.f.clock.currentDate();
    QObject::connect(timer1, &Timer::timeout, &s, [&] {
        if (day.f.clock.currentDate() != shown) {
            shown = day.f.clock.currentDate();
            s.dateChanged();
        }
    });
    // A non-zero interval sets the timer running, so it is given only after the slot is connected.
    timer1->setInterval(1000);

    day.advanceTo(Monday, "23:59:59");
    QVERIFY(day.f.log.text().contains(QStringLiteral("23:30:00:铃声播放成功！")));
    day.advanceTo(Tuesday, "0:00:01");
    // The day change empties the log, although a line was written at 23:30. The fixture's record
    // of plays is kept, so the last check covers both days.
    QCOMPARE(day.f.log.text(), QString());
    QCOMPARE(s.schedule().Count, 2);
    QCOMPARE(s.schedule().CurrentStartTime, QStringLiteral("0:00:30"));
    day.advanceTo(Tuesday, "9:00:00");
    QCOMPARE(day.f.playedStartTimes(), QStringList({"23:30:00", "0:00:30", "8:00:00"}));
}

void TestBellScheduler::holiday_silencesExactlyItsDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("holiday");

    // The first and the last day of the period both belong to it, the days on either side do not,
    // and the year plays no part.
    QTest::newRow("9月30日") << QDate(2026, 9, 30) << false;
    QTest::newRow("10月1日") << QDate(2026, 10, 1) << true;
    QTest::newRow("10月4日") << QDate(2026, 10, 4) << true;
    QTest::newRow("10月7日") << QDate(2026, 10, 7) << true;
    QTest::newRow("10月8日") << QDate(2026, 10, 8) << false;
    QTest::newRow("10月4日 of another year") << QDate(2031, 10, 4) << true;
}

void TestBellScheduler::holiday_silencesExactlyItsDays()
{
    QFETCH(QDate, date);
    QFETCH(bool, holiday);

    Day day(at(date, "7:00:00"), {"8:00:00"});
    // The holiday is stored before start(), because the build decides whether the day is silent.
    day.f.addHoliday(QStringLiteral("国庆节"), "10月1日", "10月7日");
    BellScheduler &s = day.start();

    QCOMPARE(s.todayholiday(), holiday ? QStringLiteral("国庆节") : QString());
    QCOMPARE(day.status().holidayVisible(), holiday);
    if (holiday) {
        QCOMPARE(day.status().holidayCaption(), QStringLiteral("国庆节"));
        QCOMPARE(day.status().holidayToolTip(), QStringLiteral("每年的节假日：国庆节"));
        QCOMPARE(day.list().rows(), 15);
    }
    day.advanceTo(date, "9:00:00");
    QCOMPARE(day.f.plays.size(), holiday ? 0 : 1);
}

void TestBellScheduler::holiday_firstStoredPeriodNamesTheDay()
{
    Day day(at(QDate(2026, 10, 1), "7:00:00"));
    // Both periods contain October 1. The one stored first gives the name, although the other
    // begins a day earlier.
    day.f.addHoliday(QStringLiteral("后"), "10月1日", "10月7日");
    day.f.addHoliday(QStringLiteral("前"), "9月30日", "10月2日");
    QCOMPARE(day.f.startScheduler().todayholiday(), QStringLiteral("后"));
}

void TestBellScheduler::stopTimer_intervalAndFade_data()
{
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("volume"); // 0: unchanged

    // The stop timer waits 250 ms for each second left, at most 10 s: 30 s gives 7500 ms, and 40 s
    // reaches the cap. The fade starts with 3 s left and lowers the volume by 1000 for each
    // second.
    QTest::newRow("40 s") << 40 << 10000 << 0;
    QTest::newRow("30 s") << 30 << 7500 << 0;
    QTest::newRow("12 s") << 12 << 3000 << 0;
    QTest::newRow("5 s") << 5 << 1250 << 0;
    QTest::newRow("4 s") << 4 << 1000 << 0;
    QTest::newRow("3 s") << 3 << 750 << -1010;
    QTest::newRow("2 s") << 2 << 500 << -2010;
    QTest::newRow("1 s") << 1 << 250 << -3010;
}

void TestBellScheduler::stopTimer_intervalAndFade()
{
    QFETCH(int, secondsLeft);
    QFETCH(int, interval);
    QFETCH(int, volume);

    // The first tick of the stop timer comes one second after the play.
    const QDateTime played = at(Monday, "8:10:00").addSecs(-secondsLeft - 1);
    Day day(played);
    BellScheduler &s = day.f.startScheduler();
    // The dispatcher is called directly with NotAnItem, so no schedule or list row is needed for
    // the stop timer.
    s.dispatcher()->playitem(day.f.soundFile("a.wav"), "8:10:00", PlayDispatcher::NotAnItem, 100);
    QCOMPARE(s.dispatcher()->timedPlay()->stopTimer()->interval(), 1000);
    QCOMPARE(s.dispatcher()->timedPlay()->stopTime(), QStringLiteral("8:10:00"));
    // The calls that started the sound are removed, so that only what the tick does is compared.
    day.f.player.calls.clear();
    day.f.virtualClock.advance(1000);

    QCOMPARE(s.dispatcher()->timedPlay()->stopTimer()->interval(), interval);
    QCOMPARE(day.f.player.calls,
             volume ? QStringList({QStringLiteral("setVolume(%1)").arg(volume)}) : QStringList());
}

void TestBellScheduler::stopTimer_fadesThenStopsInStopSecond_data()
{
    QTest::addColumn<bool>("lastOfDay");
    QTest::newRow("an item follows") << false;
    // The end of the day leaves the stop timer armed.
    QTest::newRow("last item of the day") << true;
}

void TestBellScheduler::stopTimer_fadesThenStopsInStopSecond()
{
    QFETCH(bool, lastOfDay);
    Day day(at(Monday, "7:59:00"));
    day.add("8:00:00", "8:10:00", 100);
    if (!lastOfDay)
        day.add("9:00:00");
    BellScheduler &s = day.start();
    day.advanceTo(Monday, "8:09:50");
    // For the last item the schedule clock has stopped by now, while the sound still has to be
    // ended at its stop time.
    QCOMPARE(s.isRunning(), !lastOfDay);
    QCOMPARE(day.f.player.state, int(MediaPlayer::Playing));
    day.f.player.calls.clear();

    QStringList seen; // each new player call with the second it came in
    day.advanceUntil(
        [&] {
            // Calls that came since the last look get the present time. The search ends when the
            // stop timer's interval is 0, which means it has finished.
            while (seen.size() < day.f.player.calls.size())
                seen << day.f.clock.now().time().toString("H:mm:ss ") +
                            day.f.player.calls.at(seen.size());
            return s.dispatcher()->timedPlay()->stopTimer()->interval() == 0;
        },
        at(Monday, "8:10:05"));
    // More than one tick can fall into a second: with 3 s left the next tick comes 750 ms later,
    // which may still be 8:09:57, and it sets the same volume again.
    seen.removeDuplicates();

    QCOMPARE(seen, QStringList({"8:09:57 setVolume(-1010)", "8:09:58 setVolume(-2010)",
                                "8:09:59 setVolume(-3010)", "8:10:00 stop"}));
    QCOMPARE(day.f.log.text().count(QStringLiteral("8:10:00：成功停止铃声播放!\r\n")), 1);
}

void TestBellScheduler::stopTimer_stopSecond_data()
{
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("line");

    QTest::newRow("playing: stopped") << int(MediaPlayer::Playing) << true << true;
    QTest::newRow("stopped by hand earlier: line only")
        << int(MediaPlayer::Stopped) << false << true;
    // A paused player gets no stop call and no line in the log, but the timer ends all the same,
    // as the last check shows for each row.
    QTest::newRow("paused: left alone") << 1 << false << false;
}

void TestBellScheduler::stopTimer_stopSecond()
{
    QFETCH(int, stateBefore);
    QFETCH(bool, stopped);
    QFETCH(bool, line);

    Day day(at(Monday, "8:05:00"));
    BellScheduler &s = day.f.startScheduler();
    s.dispatcher()->playitem(day.f.soundFile("a.wav"), "8:10:00", PlayDispatcher::NotAnItem, 100);
    day.advanceTo(Monday, "8:09:59");
    // The state is changed one second before the stop, so the decision has to be made from what
    // the player is doing then, not from how it was started.
    day.f.player.state = stateBefore;
    day.f.player.calls.clear();
    day.f.log.clear();
    day.advanceTo(Monday, "8:10:01");

    QCOMPARE(day.f.player.calls.contains("stop"), stopped);
    QCOMPARE(day.f.log.text(), line ? QStringLiteral("8:10:00：成功停止铃声播放!\r\n") : QString());
    QCOMPARE(s.dispatcher()->timedPlay()->stopTimer()->interval(), 0);
}

void TestBellScheduler::stopTimer_missedStopSecondLeavesPlayer()
{
    Day day(at(Monday, "8:09:00"));
    BellScheduler &s = day.f.startScheduler();
    s.dispatcher()->playitem(day.f.soundFile("a.wav"), "8:10:00", PlayDispatcher::NotAnItem, 100);
    day.advanceTo(Monday, "8:09:50");
    // The clock jumps 20 s over the stop second, so no tick can see it.
    day.f.virtualClock.setNow(at(Monday, "8:10:20"));
    day.f.player.calls.clear();
    // 11 s is longer than the longest interval of 10 s, so the waiting tick is sure to come. It
    // ends the timer and leaves the sound playing.
    day.f.virtualClock.advance(11000);

    QVERIFY(day.f.player.calls.isEmpty());
    QCOMPARE(day.f.player.state, int(MediaPlayer::Playing));
    QVERIFY(!day.f.log.text().contains(QStringLiteral("成功停止")));
    QCOMPARE(s.dispatcher()->timedPlay()->stopTimer()->interval(), 0);
}

void TestBellScheduler::lingshidiao_yesRunsOtherWeekday()
{
    Day day(at(Saturday, "9:00:00"));
    day.add("8:00:00", QString(), 100, {2});
    day.add("10:00:00", QString(), 100, {2});
    day.add("11:00:00", QString(), 100, {7});
    BellScheduler &s = day.start();
    QCOMPARE(s.schedule().Count, 1);
    // The answer is queued first, because lingshidiao() asks its question before it returns.
    day.f.prompter.answers.enqueue(Prompter::Answer::Yes);

    s.lingshidiao(2, QStringLiteral("星期一"));

    QCOMPARE(day.f.prompter.shown.size(), 1);
    QCOMPARE(day.f.prompter.shown.first().text, QStringLiteral("真的要调至星期一的计划吗?"));
    QCOMPARE(day.f.prompter.shown.first().title, QStringLiteral("Zorvane音乐打铃系统"));
    QCOMPARE(day.f.prompter.shown.first().buttons, Prompter::Buttons::YesNo);
    // Monday's two records replace Saturday's one. It is past 9:00, so the 8:00 item counts as
    // passed and Pos is 2.
    QCOMPARE(s.schedule().Count, 2);
    QCOMPARE(s.schedule().Pos, 2);
    QCOMPARE(day.status().stateText(), QStringLiteral("星期一(临时)"));
    QCOMPARE(day.status().stateColor(), Qt::yellow);
    day.advanceTo(Saturday, "12:00:00");
    // Saturday's own item at 11:00 stays silent while the switch to Monday is in force.
    QCOMPARE(day.f.playedStartTimes(), QStringList({"10:00:00"}));

    // The next ordinary build returns today to its own weekday, whose one
    // item has passed: the label says so instead of the switch.
    s.loadtoday(0);
    QCOMPARE(s.schedule().Items[1].StartTime, QStringLiteral("11:00:00"));
    QCOMPARE(day.status().stateText(), QStringLiteral("今日已无待播项目"));
    QCOMPARE(day.status().stateColor(), Qt::lightGray);
}

void TestBellScheduler::lingshidiao_noChangesNothing()
{
    Day day(at(Saturday, "9:00:00"));
    day.add("10:00:00", QString(), 100, {2});
    day.add("11:00:00", QString(), 100, {7});
    BellScheduler &s = day.start();
    day.f.prompter.answers.enqueue(Prompter::Answer::No);

    // Column 1 has no record in this plan, so a switch made in spite of the answer would leave the
    // list empty.
    s.lingshidiao(1, QStringLiteral("星期天"));

    QCOMPARE(s.schedule().Count, 1);
    QCOMPARE(s.schedule().CurrentStartTime, QStringLiteral("11:00:00"));
    QCOMPARE(day.status().stateText(), QStringLiteral("正在运行"));
    QCOMPARE(day.list().status(1), TodayList::marker());
}

void TestBellScheduler::lingshidiao_onHolidayStillFindsHoliday()
{
    // The item is set for every weekday, Sunday included, so after the switch it is the holiday
    // that keeps it from playing.
    Day day(at(QDate(2026, 10, 3), "9:00:00"), {"10:00:00"});
    day.f.addHoliday(QStringLiteral("国庆节"), "10月1日", "10月7日");
    BellScheduler &s = day.start();
    day.f.prompter.answers.enqueue(Prompter::Answer::Yes);

    s.lingshidiao(1, QStringLiteral("星期天"));

    QVERIFY(day.status().holidayVisible());
    // The label names the temporary weekday even though the holiday leaves nothing to run.
    QCOMPARE(day.status().stateText(), QStringLiteral("星期天(临时)"));
    QCOMPARE(s.scheduleClock()->interval(), 0);
    day.advanceTo(QDate(2026, 10, 3), "11:00:00");
    QVERIFY(day.f.plays.isEmpty());
}

QTEST_GUILESS_MAIN(TestBellScheduler)
#include "tst_bellscheduler.moc"
