// Today's schedule after the current plan's records change: rebuilt unless the
// operator paused the bells (also on an empty or ended day), what rings then,
// what the status says when nothing more will ring, and the played marks a
// rebuild of the same day and plan keeps.

#include "common/timer.h"
#include "playback/playdispatcher.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QTest>

namespace {

const QString Plan = QStringLiteral("2026秋季作息");
const QDate Monday(2026, 3, 2);
// Records number the weekdays from Sunday as 1, so Monday is 2.
constexpr int MondayNumber = 2;
constexpr int SundayNumber = 1;

QDateTime at(const QString &time)
{
    return SchedulerFixture::at(Monday, time);
}

// What the day looks like at 9:00 before the records change. The empty plan has no item for
// Monday, the ended day has only its past 8:00:00 item, and the other three also have 11:00:00 to
// come.
enum class Today { EmptyPlanMadeCurrent, Ended, Running, Paused, Holiday };
// What happens to the records. Seen from 9:00, the later item at 10:30:00 can still ring and the
// earlier one at 8:30:00 is already past.
enum class Change { AddLater, AddEarlier, Edit, Delete };

// Monday 9:00. Every state has a Sunday-only record at 10:00:00 (the one an
// edit makes ring every day); the states with items ring 8:00:00 (past, heard)
// and, but for the ended day, 11:00:00.
struct PlanDay
{
    // Records and holiday are stored before the scheduler first reads the day. The clock starts at
    // 7:59:00 and runs on to 9:00:00, so the 8:00:00 item is really played, not merely skipped as
    // past.
    explicit PlanDay(Today today) : f(at(QStringLiteral("7:59:00")))
    {
        f.setCurrentPlan(Plan);
        f.database.addPlan(Plan);
        add(QStringLiteral("10:00:00"), {SundayNumber});
        if (today != Today::EmptyPlanMadeCurrent)
            add(QStringLiteral("8:00:00"), {MondayNumber});
        if (today == Today::Running || today == Today::Paused || today == Today::Holiday)
            add(QStringLiteral("11:00:00"), {MondayNumber});
        // Covers the test's Monday, so on this day the 8:00:00 item does not ring either.
        if (today == Today::Holiday)
            f.addHoliday(QStringLiteral("春假"), QStringLiteral("3月2日"),
                         QStringLiteral("3月6日"));
        f.startScheduler().dateChanged();
        f.virtualClock.advanceTo(at(QStringLiteral("9:00:00")));
        // Paused only at 9:00:00, after the morning item has been heard.
        if (today == Today::Paused)
            s().pauseresume();
        // Forgets the morning's plays, so heard() returns only what rang after the change.
        f.plays.clear();
    }

    // The sound file is named after the time, which gives each record of the plan its own target.
    // QVERIFY returns from this function only: a failure is recorded, but the caller carries on.
    void add(const QString &time, const QList<int> &weekdays)
    {
        const QString file = f.soundFile(QStringLiteral("music/%1.wav").arg(time));
        QVERIFY(f.addRecord(Plan, time, file, weekdays));
    }

    // Target of the first record at that time, or an empty string if the plan has none; change()
    // uses the empty result to skip times this state does not have.
    QString fileOf(const QString &time) const
    {
        for (const ScheduleRecord &record : f.database.planRecords(Plan)) {
            if (record.playtime == time)
                return record.playname;
        }
        return QString();
    }

    // Changes the database only. The scheduler learns of it when the test calls recordsChanged(),
    // as a window would after saving.
    void change(Change change)
    {
        switch (change) {
        case Change::AddLater:
            add(QStringLiteral("10:30:00"), {MondayNumber});
            break;
        case Change::AddEarlier:
            add(QStringLiteral("8:30:00"), {MondayNumber});
            break;
        case Change::Edit: {
            // The first record is just a starting value; the loop replaces it with the 10:00:00
            // one that every state has.
            ScheduleRecord record = f.database.planRecords(Plan).value(0);
            for (const ScheduleRecord &r : f.database.planRecords(Plan)) {
                if (r.playtime == QStringLiteral("10:00:00"))
                    record = r;
            }
            // The record to edit is found by its old time and old target, so the target is kept
            // from before the edit.
            const QString oldTarget = record.playname;
            // Adds Monday to the Sunday-only record. At 9:00 its 10:00:00 is still to come, so the
            // edit gives even an empty or ended day something to ring.
            record.setPlaysOn(MondayNumber, true);
            QCOMPARE(f.database.editRecord(QStringLiteral("10:00:00"), oldTarget, record),
                     Database::Result::Done);
            break;
        }
        case Change::Delete: {
            // The day's last item if there is one, else the Sunday record.
            const QStringList times = {QStringLiteral("11:00:00"), QStringLiteral("8:00:00"),
                                       QStringLiteral("10:00:00")};
            // Takes the first of these times that has a record and stops there. A running day
            // loses 11:00:00 and keeps its past 8:00:00; an ended day loses 8:00:00 and has no
            // Monday item left; an empty plan loses its Sunday record.
            for (const QString &time : times) {
                const QString file = fileOf(time);
                if (file.isEmpty())
                    continue;
                QCOMPARE(f.database.deleteRecord(Plan, time, file), Database::Result::Done);
                break;
            }
            break;
        }
        }
    }

    // The times the items were scheduled for, in the order they rang; recordChange() checks
    // separately that each rang at that moment.
    QStringList heard() const
    {
        QStringList times;
        for (const SchedulerFixture::Play &play : f.plays)
            times << play.startTime;
        return times;
    }

    BellScheduler &s() { return f.scheduler(); }
    BellStatus &status() { return *f.scheduler().status(); }

    SchedulerFixture f;
};

} // namespace

// Test data columns and QFETCH store their values in a QVariant, which needs the enums declared as
// meta types. The macro has to stand outside any namespace, hence its place after the anonymous
// one.
Q_DECLARE_METATYPE(Today)
Q_DECLARE_METATYPE(Change)

class TestPlanToday : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordChange_data();
    void recordChange();
    void pausedChangeAppliesOnResume();
    void nothingToCome_data();
    void nothingToCome();
    void sameDayRebuildKeepsPlayedAndFailedMarks();
    void lateFailureMarksItsOwnRowAfterRebuild();
};

// Each of the five states meets each of the four changes. An item whose time has passed is not
// rung late, but it does count: the day then reads as over, while a day without any item for
// Monday reads as empty.
void TestPlanToday::recordChange_data()
{
    QTest::addColumn<Today>("today");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<QStringList>("rings"); // by noon, after the change
    QTest::addColumn<QString>("stateText"); // Label11 right after the change
    QTest::addColumn<QString>("note");      // the line beside it

    const QString running = QStringLiteral("正在运行");
    const QString paused = QStringLiteral("已停止");
    const QString over = BellStatus::dayOverText();
    const QString empty = BellStatus::emptyDayText();
    const QString noMonday = QStringLiteral("星期一没有记录");
    using L = QStringList;

    QTest::newRow("empty plan, add later") << Today::EmptyPlanMadeCurrent << Change::AddLater
                                           << true << L{"10:30:00"} << running << QString();
    // 8:30:00 is past at 9:00, so nothing rings, yet the day now has an item and is over instead
    // of empty.
    QTest::newRow("empty plan, add earlier")
        << Today::EmptyPlanMadeCurrent << Change::AddEarlier << true << L{} << over << QString();
    QTest::newRow("empty plan, edit") << Today::EmptyPlanMadeCurrent << Change::Edit << true
                                      << L{"10:00:00"} << running << QString();
    QTest::newRow("empty plan, delete")
        << Today::EmptyPlanMadeCurrent << Change::Delete << true << L{} << empty << noMonday;

    // An ended day does not stay ended: the new item at 10:30:00 starts it running again.
    QTest::newRow("ended day, add later")
        << Today::Ended << Change::AddLater << true << L{"10:30:00"} << running << QString();
    QTest::newRow("ended day, add earlier")
        << Today::Ended << Change::AddEarlier << true << L{} << over << QString();
    QTest::newRow("ended day, edit")
        << Today::Ended << Change::Edit << true << L{"10:00:00"} << running << QString();
    // The 8:00:00 item was the only one for Monday. Without it the state changes from over to
    // empty and the note gives the reason.
    QTest::newRow("ended day, delete")
        << Today::Ended << Change::Delete << true << L{} << empty << noMonday;

    QTest::newRow("running, add later") << Today::Running << Change::AddLater << true
                                        << L{"10:30:00", "11:00:00"} << running << QString();
    // Only 11:00:00 rings; the added 8:30:00 joins the day as a past item.
    QTest::newRow("running, add earlier")
        << Today::Running << Change::AddEarlier << true << L{"11:00:00"} << running << QString();
    QTest::newRow("running, edit") << Today::Running << Change::Edit << true
                                   << L{"10:00:00", "11:00:00"} << running << QString();
    // With 11:00:00 deleted the 8:00:00 item is still there, so this day is over, not empty.
    QTest::newRow("running, delete")
        << Today::Running << Change::Delete << true << L{} << over << QString();

    // The operator's pause holds: nothing is rebuilt and nothing rings.
    QTest::newRow("paused, add later")
        << Today::Paused << Change::AddLater << false << L{} << paused << QString();
    QTest::newRow("paused, add earlier")
        << Today::Paused << Change::AddEarlier << false << L{} << paused << QString();
    QTest::newRow("paused, edit") << Today::Paused << Change::Edit << false << L{} << paused
                                  << QString();
    QTest::newRow("paused, delete")
        << Today::Paused << Change::Delete << false << L{} << paused << QString();

    // Label1 names the holiday; Label11 says nothing rings.
    QTest::newRow("holiday, add later")
        << Today::Holiday << Change::AddLater << true << L{} << empty << QString();
    QTest::newRow("holiday, add earlier")
        << Today::Holiday << Change::AddEarlier << true << L{} << empty << QString();
    QTest::newRow("holiday, edit")
        << Today::Holiday << Change::Edit << true << L{} << empty << QString();
    QTest::newRow("holiday, delete")
        << Today::Holiday << Change::Delete << true << L{} << empty << QString();
}

// Puts the day into its state, changes a record and tells the scheduler, then lets the clock run
// to noon to hear what rings.
void TestPlanToday::recordChange()
{
    QFETCH(Today, today);
    QFETCH(Change, change);
    QFETCH(bool, rebuilt);
    QFETCH(QStringList, rings);
    QFETCH(QString, stateText);
    QFETCH(QString, note);

    PlanDay day(today);
    day.change(change);
    // The return value says whether today was rebuilt; it is false for a paused day, although the
    // record itself has been changed.
    QCOMPARE(day.s().recordsChanged(Plan), rebuilt);
    QCOMPARE(day.status().stateText(), stateText);
    QCOMPARE(day.status().dayNote(), note);

    day.f.virtualClock.advanceTo(at(QStringLiteral("12:00:00")));
    QCOMPARE(day.heard(), rings);
    // What rang must also have rung in its own second, not just at some time before noon.
    for (const SchedulerFixture::Play &play : std::as_const(day.f.plays))
        QCOMPARE(play.at.time().toString(QStringLiteral("H:mm:ss")), play.startTime);
    // The last item of each running row is due by 11:00:00, so at noon such a day must have ended
    // by itself.
    if (stateText == QStringLiteral("正在运行"))
        QCOMPARE(day.status().stateText(), BellStatus::dayOverText());
    QVERIFY(!day.s().isRunning());
}

// A record of another plan never rebuilds today; the pause holds, and the
// resume rebuilds with the change.
void TestPlanToday::pausedChangeAppliesOnResume()
{
    // Paused at 9:00:00 with 11:00:00 still to come; 10:30:00 is added during the pause.
    PlanDay day(Today::Paused);
    day.change(Change::AddLater);
    QVERIFY(!day.s().recordsChanged(Plan));
    QVERIFY(!day.s().recordsChanged(QStringLiteral("别的计划")));
    // An hour into the pause the caption is unchanged, so neither the changed records nor the
    // passing time has lifted it.
    day.f.virtualClock.advanceTo(at(QStringLiteral("10:00:00")));
    QCOMPARE(day.status().pauseCaption(), BellStatus::pausedCaption());
    day.s().pauseresume();
    // At 10:00:00 the next item is the one added during the pause; the schedule held from before
    // would have pointed at 11:00:00.
    QCOMPARE(day.s().schedule().CurrentStartTime, QStringLiteral("10:30:00"));
    day.f.virtualClock.advanceTo(at(QStringLiteral("12:00:00")));
    QCOMPARE(day.heard(), (QStringList{"10:30:00", "11:00:00"}));
}

// Four reasons for a silent day: no plan chosen, no record for the weekday, a plan name the
// database does not have, and a holiday. Without a plan the tray tip changes as well; in the other
// three it stays the ordinary running tip and the reason is in the note or the log.
void TestPlanToday::nothingToCome_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("holiday");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("trayTip");
    QTest::addColumn<QString>("logLine");

    const QString running = BellStatus::runningTip();
    QTest::newRow("no current plan")
        << QString() << QString() << BellStatus::noPlanText() << QString()
        << BellStatus::noPlanTip() << QStringLiteral("：尚未启用任何计划");
    QTest::newRow("no record for the weekday")
        << Plan << QString() << BellStatus::emptyDayText() << QStringLiteral("星期一没有记录")
        << running << QStringLiteral("：今日计划中没有项目（星期一没有记录）");
    // This name is never added to the database, so it stands for a plan deleted while it was still
    // the current one.
    QTest::newRow("current plan gone")
        << QStringLiteral("旧计划") << QString() << BellStatus::emptyDayText()
        << QStringLiteral("计划“旧计划”不存在") << running
        << QStringLiteral("：今日计划中没有项目（计划“旧计划”不存在）");
    // The note stays empty because the holiday is shown elsewhere; the log line does name it.
    QTest::newRow("holiday") << Plan << QStringLiteral("春假") << BellStatus::emptyDayText()
                             << QString() << running
                             << QStringLiteral("：今日计划中没有项目（春假）");
}

// Why nothing rings: the status, the tray tip and one log line however often
// the day is rebuilt; a plan made current with a record to come runs again.
void TestPlanToday::nothingToCome()
{
    QFETCH(QString, plan);
    QFETCH(QString, holiday);
    QFETCH(QString, stateText);
    QFETCH(QString, note);
    QFETCH(QString, trayTip);
    QFETCH(QString, logLine);

    SchedulerFixture f(at(QStringLiteral("9:00:00")));
    f.database.addPlan(Plan);
    // The only record is for Sunday, so on this Monday the plan exists but has nothing to ring.
    f.addRecord(Plan, QStringLiteral("10:00:00"), f.soundFile(QStringLiteral("a.wav")),
                {SundayNumber});
    if (!holiday.isEmpty())
        f.addHoliday(holiday, QStringLiteral("3月1日"), QStringLiteral("3月2日"));
    f.setCurrentPlan(plan);
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    // A second build of the same day for the same reason; the log count below must still be 1.
    s.loadtoday(0);
    QCOMPARE(s.status()->stateText(), stateText);
    QCOMPARE(s.status()->stateColor(), Qt::lightGray);
    QCOMPARE(s.status()->dayNote(), note);
    QCOMPARE(s.status()->currentTrayTip(), trayTip);
    // For a day without a plan the tip actually shown has to match as well, not only the one
    // worked out for the current state.
    if (trayTip == BellStatus::noPlanTip())
        QCOMPARE(s.status()->trayTip(), trayTip);
    // Including the line end in the search makes sure nothing follows the reason given.
    QCOMPARE(f.logCount(logLine + QStringLiteral("\r\n")), 1);

    // Paused, Label11 says so; the note takes the whole text.
    s.pauseresume();
    QCOMPARE(s.status()->stateText(), QStringLiteral("已停止"));
    QVERIFY(s.status()->dayNote().startsWith(stateText));
    // Lifts the pause again, so that the second half starts from a day that is not paused.
    s.pauseresume();

    // The holiday covers this Monday whatever the plan, so making another plan current would not
    // bring the day back to life.
    if (!holiday.isEmpty())
        return;
    // Another plan with an item an hour ahead: once it is current, state, note and tray tip must
    // all drop the earlier reason.
    f.addRecord(QStringLiteral("早上"), QStringLiteral("10:00:00"),
                f.soundFile(QStringLiteral("b.wav")), {MondayNumber});
    f.setCurrentPlan(QStringLiteral("早上"));
    s.loadtoday(0);
    QCOMPARE(s.status()->stateText(), QStringLiteral("正在运行"));
    QCOMPARE(s.status()->dayNote(), QString());
    QVERIFY(s.status()->trayTip() != BellStatus::noPlanTip());
}

// Making the current plan current again, or any rebuild of the same day and
// plan, shows again what was played and what failed; another plan does not.
void TestPlanToday::sameDayRebuildKeepsPlayedAndFailedMarks()
{
    SchedulerFixture f(at(QStringLiteral("7:59:00")));
    f.setCurrentPlan(Plan);
    for (const char *time : {"8:00:00", "8:30:00", "11:00:00"})
        f.addRecord(Plan, QLatin1String(time),
                    f.soundFile(QStringLiteral("music/%1.wav").arg(QLatin1String(time))),
                    {MondayNumber});
    // Same time and same file as the first item of the other plan. Only the plan's name tells them
    // apart, so a mark kept by time and file alone would wrongly appear here.
    f.addRecord(QStringLiteral("别的"), QStringLiteral("8:00:00"),
                f.soundFile(QStringLiteral("music/8:00:00.wav")), {MondayNumber});
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    // Half a second after the second item starts, so the failure reported next belongs to 8:30:00
    // and not to 8:00:00.
    f.virtualClock.advanceTo(at(QStringLiteral("8:30:00.500")));
    f.player.fail(QStringLiteral("解码失败"));
    TodayList &list = *s.todayList();
    QCOMPARE(list.status(1), TodayList::played());
    QCOMPARE(list.status(2), TodayList::failed());
    f.virtualClock.advanceTo(at(QStringLiteral("9:00:00")));

    s.loadtoday(0); // the plan made current again
    QCOMPARE(list.status(1), TodayList::played());
    QCOMPARE(list.status(2), TodayList::failed());
    // The marker for the next item is worked out anew by the rebuild and stands on 11:00:00.
    QCOMPARE(list.status(3), TodayList::marker());
    QCOMPARE(f.plays.size(), 2); // shown again, not played again

    // An item added before the played ones moves them down; they keep their marks.
    f.addRecord(Plan, QStringLiteral("7:00:00"), f.soundFile(QStringLiteral("music/7.wav")),
                {MondayNumber});
    // The 7:00:00 item takes row 1 and pushes 8:00:00 and 8:30:00 to rows 2 and 3. It was never
    // played, so its row stays blank although its time has passed.
    QVERIFY(s.recordsChanged(Plan));
    QCOMPARE(list.status(1), QString());
    QCOMPARE(list.status(2), TodayList::played());
    QCOMPARE(list.status(3), TodayList::failed());

    f.setCurrentPlan(QStringLiteral("别的"));
    s.loadtoday(0);
    // Row 1 is now the other plan's 8:00:00 item, which has not been played under that plan.
    QCOMPARE(list.status(1), QString());

    // The next day starts without marks.
    f.setCurrentPlan(Plan);
    // A week later is again a Monday, so the same records make up the day and only the date can
    // account for the missing marks.
    f.virtualClock.advanceTo(SchedulerFixture::at(Monday.addDays(7), QStringLiteral("9:00:00")));
    s.dateChanged();
    // Row 2 is the 8:00:00 item that showed as played a week earlier.
    QCOMPARE(list.status(2), QString());
}

// A failure reported after a rebuild moved the rows marks the item that
// failed, not the row that now has its old number.
void TestPlanToday::lateFailureMarksItsOwnRowAfterRebuild()
{
    // The 8:00:00 item starts as row 1. Before its failure arrives, a 7:00:00 item is added and
    // the rebuild makes it row 2.
    SchedulerFixture f(at(QStringLiteral("7:59:00")));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, QStringLiteral("8:00:00"), f.soundFile(QStringLiteral("a.wav")),
                {MondayNumber});
    f.addRecord(Plan, QStringLiteral("9:00:00"), f.soundFile(QStringLiteral("b.wav")),
                {MondayNumber});
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    f.virtualClock.advanceTo(at(QStringLiteral("8:00:00.500")));
    // Sorted before the item that is playing, although its own time is past, so it takes over the
    // row number the running playback started with.
    f.addRecord(Plan, QStringLiteral("7:00:00"), f.soundFile(QStringLiteral("c.wav")),
                {MondayNumber});
    QVERIFY(s.recordsChanged(Plan));
    // Arrives after the rebuild, as a player may report an error some time after it was started.
    f.player.fail(QStringLiteral("设备忙"));
    TodayList &list = *s.todayList();
    // Row 1 is the added item, which was not played; a failure stored by row number would have
    // landed here.
    QCOMPARE(list.status(1), QString());
    QCOMPARE(list.status(2), TodayList::failed());
    // The late failure must not disturb the marker either: 9:00:00, now row 3, is still the next
    // item.
    QCOMPARE(list.status(3), TodayList::marker());
}

QTEST_GUILESS_MAIN(TestPlanToday)
#include "tst_plantoday.moc"
