// The school calendar: what a date runs (the plan's weekday, a holiday, or
// an exchanged working day), today's schedule on such days, and the
// read-only look ahead at another date.

#include "common/timer.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/daypreview.h"
#include "scheduler/schoolcalendar.h"
#include "schedulerfixture.h"

#include <QTest>

namespace {

// Checks which weekday and plan a date runs, and how the bell day built from that answer behaves.
// The table tests ask a calendar or period value directly, with no scheduler. The others build a
// CalendarDay, write calendar rows or plan periods into its fixture's database, start the
// scheduler, move the virtual clock and compare the items listed, the status texts and the plays
// recorded. Rows have to be in the database before the day is built, and a later change shows only
// after loadtoday or dateChanged. Weekdays count from Sunday as 1 to Saturday as 7, so Monday is
// 2.
const QString Plan = QStringLiteral("日常");

// Recurring: 国庆 10月1日-10月7日, 元旦 1月1日, 闰日 2月29日.
// Dated: 跨年 2026年12月31日-2027年1月2日, 春节 2027年2月6日-2月12日,
// 冬休 2028年2月28日-3月1日 (over a leap day).
// Exchanged: Sunday 2026-09-27 follows Monday, Saturday 2026-10-10 Friday,
// 2026-10-03 (in 国庆) Monday, 2027-01-02 (in 跨年) Friday, Wednesday
// 2027-03-03 Saturday.
SchoolCalendar exampleCalendar()
{
    // The lists go in as recurring holidays, dated holidays and exchanged days. Several overlap on
    // purpose, so changing one range can change what another row proves: 2027年1月1日 is inside both
    // 元旦 and 跨年, and 2028年2月29日 inside both 闰日 and 冬休.
    return SchoolCalendar(
        {{QStringLiteral("国庆"), QStringLiteral("10月1日"), QStringLiteral("10月7日")},
         {QStringLiteral("元旦"), QStringLiteral("1月1日"), QStringLiteral("1月1日")},
         {QStringLiteral("闰日"), QStringLiteral("2月29日"), QStringLiteral("2月29日")}},
        {{QStringLiteral("跨年"), 2026, QStringLiteral("12月31日"), QStringLiteral("1月2日")},
         {QStringLiteral("春节"), 2027, QStringLiteral("2月6日"), QStringLiteral("2月12日")},
         {QStringLiteral("冬休"), 2028, QStringLiteral("2月28日"), QStringLiteral("3月1日")}},
        {{QDate(2026, 9, 27), 2},
         {QDate(2026, 10, 10), 6},
         {QDate(2026, 10, 3), 2},
         {QDate(2027, 1, 2), 6},
         {QDate(2027, 3, 3), 7}});
}

// Flattens a run into one string, so that a table row can state kind and detail together, as in
// "exchanged 2" or "holiday 国庆". A holiday shows its name and no weekday, since no weekday's
// records ring on it.
QString runText(const DayRun &run)
{
    switch (run.kind) {
    case DayRun::Kind::Holiday:
        return QStringLiteral("holiday ") + run.holiday;
    case DayRun::Kind::Exchanged:
        return QStringLiteral("exchanged %1").arg(run.weekday);
    // Plan leaves the switch for the return below it, which also gives the function a value on
    // every path.
    case DayRun::Kind::Plan:
        break;
    }
    return QStringLiteral("plan %1").arg(run.weekday);
}

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

// A plan with one record per weekday: weekday n rings at 8:0n:00, and one
// record every day at 12:00:00.
struct CalendarDay
{
    // Fills the plan before the scheduler exists. The time of the first item reveals which
    // weekday's records were taken: 8:02:00 means Monday's, whatever the date itself is.
    explicit CalendarDay(const QDateTime &start) : f(start)
    {
        f.setCurrentPlan(Plan);
        for (int weekday = 1; weekday <= 7; ++weekday)
            f.addRecord(Plan, QStringLiteral("8:0%1:00").arg(weekday),
                        f.soundFile(QStringLiteral("music/%1.wav").arg(weekday)), {weekday});
        f.addRecord(Plan, "12:00:00", f.soundFile("music/noon.wav"), {1, 2, 3, 4, 5, 6, 7});
    }

    // Builds today's schedule from what the database holds at this moment, so a test adds its
    // holidays, exchanged days and periods first. The scheduler's clock is the fixture's, and time
    // moves only when a test advances it.
    BellScheduler &start()
    {
        BellScheduler &s = f.startScheduler();
        s.dateChanged();
        return s;
    }

    QStringList startTimes()
    {
        QStringList times;
        const TodaySchedule &schedule = f.scheduler().schedule();
        // Items is counted from 1, so the loop runs from 1 up to and including Count. A Count of
        // 0, as on a holiday, gives an empty list.
        for (int i = 1; i <= schedule.Count; ++i)
            times << schedule.Items[i].StartTime;
        return times;
    }

    // Keeps the month and day, because some tests run over several midnights and the same time can
    // ring on two days. Milliseconds are dropped, so the small margin after the second at which a
    // tick plays doesn't matter here.
    QStringList playedSeconds() const
    {
        QStringList seconds;
        for (const SchedulerFixture::Play &play : f.plays)
            seconds << play.at.toString(QStringLiteral("M-d H:mm:ss"));
        return seconds;
    }

    SchedulerFixture f;
};

const QDate ExchangedSunday(2026, 9, 27);

} // namespace

// Makes the type known to Qt's meta-object system, through which QTest::addColumn and QFETCH carry
// values. The macro has to stand outside the unnamed namespace and before the type's use in a
// column.
Q_DECLARE_METATYPE(DatedHoliday)

class TestSchoolCalendar final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: dayOf runs once for each row of dayOf_data.
    // Rename both together, or the test loses its rows and its QFETCH fails.
    void dayOf_data();
    void dayOf();
    void datedPeriod_data();
    void datedPeriod();

    void exchangedDay_runsItsWeekdayAsASwitch();
    void exchangedDay_startsByItselfAtMidnight();
    void exchangedDay_manualSwitchAndRebuild();
    void exchangedDay_holidayWins();
    void datedHoliday_silencesItsYearOnly();

    void preview_tellsWhatADateRings();

    void planOn_data();
    void planOn();
    void datePlan_ringsItsRecordsAndSaysSo();
    void datePlan_periodsFollowTheirPlan();

    void reason_data();
    void reason();
};

// The expected strings are in the form runText gives. Together the rows fix the order of
// precedence: a recurring holiday, then a dated one, then an exchanged day, then the date's own
// weekday.
void TestSchoolCalendar::dayOf_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("run");

    QTest::newRow("ordinary Monday") << QDate(2026, 9, 28) << "plan 2";
    QTest::newRow("ordinary Sunday") << QDate(2026, 9, 20) << "plan 1";
    QTest::newRow("exchanged Sunday") << ExchangedSunday << "exchanged 2";
    QTest::newRow("exchanged Saturday") << QDate(2026, 10, 10) << "exchanged 6";
    QTest::newRow("exchanged Wednesday") << QDate(2027, 3, 3) << "exchanged 7";
    // This date is in the recurring 国庆 and is also exchanged to Monday. The holiday wins, so the
    // result is not "exchanged 2".
    QTest::newRow("recurring holiday over exchanged") << QDate(2026, 10, 3) << "holiday 国庆";
    QTest::newRow("recurring holiday, last day") << QDate(2026, 10, 7) << "holiday 国庆";
    QTest::newRow("after the recurring holiday") << QDate(2026, 10, 8) << "plan 5";
    QTest::newRow("dated, New Year's Eve") << QDate(2026, 12, 31) << "holiday 跨年";
    QTest::newRow("New Year: recurring first") << QDate(2027, 1, 1) << "holiday 元旦";
    // 跨年 is stored under 2026 and ends on 1月2日, which is before its start in the calendar, so it
    // reaches into 2027 and covers this date. It also beats the exchange to Friday.
    QTest::newRow("dated over exchanged") << QDate(2027, 1, 2) << "holiday 跨年";
    QTest::newRow("after the dated period") << QDate(2027, 1, 3) << "plan 1";
    // The same day and month as the start of 跨年, but a year early: the stored year keeps the
    // holiday away and the date runs as an ordinary Wednesday, weekday 4.
    QTest::newRow("dated, not the year before") << QDate(2025, 12, 31) << "plan 4";
    QTest::newRow("dated, not the year after") << QDate(2027, 12, 31) << "plan 6";
    QTest::newRow("dated in 2027") << QDate(2027, 2, 6) << "holiday 春节";
    QTest::newRow("dated, not in 2026") << QDate(2026, 2, 6) << "plan 6";
    QTest::newRow("2月29日 in a leap year") << QDate(2028, 2, 29) << "holiday 闰日";
    QTest::newRow("dated around the leap day") << QDate(2028, 3, 1) << "holiday 冬休";
    QTest::newRow("dated, first day") << QDate(2028, 2, 28) << "holiday 冬休";
    // 2027 has no 2月29日, and the recurring 闰日 must not slide on to the next day. 冬休 belongs to
    // 2028, so this stays an ordinary Monday.
    QTest::newRow("common year, 3月1日") << QDate(2027, 3, 1) << "plan 2";
}

void TestSchoolCalendar::dayOf()
{
    QFETCH(QDate, date);
    QFETCH(QString, run);

    QCOMPARE(runText(exampleCalendar().dayOf(date)), run);
}

// For an invalid period the last day is a null date and the text column is only a placeholder,
// which the test doesn't compare.
void TestSchoolCalendar::datedPeriod_data()
{
    QTest::addColumn<DatedHoliday>("period");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    QTest::newRow("within a year") << DatedHoliday{"国庆", 2026, "10月1日", "10月7日"}
                                   << QDate(2026, 10, 7) << true << "2026年10月1日 - 10月7日";
    QTest::newRow("across New Year")
        << DatedHoliday{"跨年", 2026, "12月31日", "1月2日"} << QDate(2027, 1, 2) << true
        << "2026年12月31日 - 2027年1月2日";
    // Equal first and last days mean one day, not a year and a day. The text leaves out the second
    // year when both ends are in the same one.
    QTest::newRow("one day") << DatedHoliday{"校庆", 2027, "5月4日", "5月4日"} << QDate(2027, 5, 4)
                             << true << "2027年5月4日 - 5月4日";
    QTest::newRow("leap day in a leap year")
        << DatedHoliday{"闰", 2028, "2月29日", "2月29日"} << QDate(2028, 2, 29) << true
        << "2028年2月29日 - 2月29日";
    // The first day doesn't exist in 2027, so the whole period is invalid, although its last day
    // would exist.
    QTest::newRow("leap day in a common year")
        << DatedHoliday{"闰", 2027, "2月29日", "3月1日"} << QDate() << false << "";
    // The end comes before the start within a year, so it belongs to 2028. The leap day is checked
    // against that year and not the stored 2027, which makes the period valid.
    QTest::newRow("ending on a leap day of the next year")
        << DatedHoliday{"冬", 2027, "3月1日", "2月29日"} << QDate(2028, 2, 29) << true
        << "2027年3月1日 - 2028年2月29日";
    QTest::newRow("not a day") << DatedHoliday{"坏", 2026, "13月1日", "1月2日"} << QDate() << false
                               << "";
}

void TestSchoolCalendar::datedPeriod()
{
    QFETCH(DatedHoliday, period);
    QFETCH(QDate, last);
    QFETCH(bool, valid);
    QFETCH(QString, text);

    // lastDay gives an empty optional when there is no such day. Turning it into a null QDate lets
    // one comparison serve the valid and the invalid rows.
    QCOMPARE(period.lastDay().value_or(QDate()), last);
    QCOMPARE(period.isValid(), valid);
    if (valid)
        QCOMPARE(period.daysText(), text);
}

void TestSchoolCalendar::exchangedDay_runsItsWeekdayAsASwitch()
{
    CalendarDay day(at(ExchangedSunday, "7:00:00"));
    QCOMPARE(day.f.database.calendar().addExchangedDay({ExchangedSunday, 2}),
             Database::Result::Done);
    BellScheduler &s = day.start();

    // 8:02:00 is Monday's record. Sunday's own 8:01:00 must be absent, while the noon record rings
    // on every weekday and so stays.
    QCOMPARE(day.startTimes(), QStringList({"8:02:00", "12:00:00"}));
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期一(调休)"));
    QCOMPARE(s.status()->stateColor(), Qt::yellow);
    QCOMPARE(s.status()->dayNote(), QStringLiteral("调休上班，按星期一的计划"));
    day.f.virtualClock.advanceTo(at(ExchangedSunday, "13:00:00"));
    QCOMPARE(day.playedSeconds(), QStringList({"9-27 8:02:00", "9-27 12:00:00"}));
}

void TestSchoolCalendar::exchangedDay_startsByItselfAtMidnight()
{
    CalendarDay day(at(ExchangedSunday.addDays(-1), "23:00:00"));
    QCOMPARE(day.f.database.calendar().addExchangedDay({ExchangedSunday, 2}),
             Database::Result::Done);
    BellScheduler &s = day.start();
    QCOMPARE(s.status()->stateText(), QStringLiteral("今日已无待播项目")); // 23:00, all past

    // No date clock runs in this fixture, so the test calls dateChanged itself, 10 ms into the new
    // day. Advancing the clock alone would leave the old day's schedule in place.
    day.f.virtualClock.advanceTo(at(ExchangedSunday, "0:00:00.010"));
    s.dateChanged();
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期一(调休)"));
    day.f.virtualClock.advanceTo(at(ExchangedSunday.addDays(1), "0:00:00.010"));
    s.dateChanged();
    // The next day is a real Monday and rings at 8:02:00 as well, so the play times can't show
    // that the exchange ended. The state text does: it has lost the 调休 mark.
    QCOMPARE(s.status()->stateText(), QStringLiteral("正在运行"));
    day.f.virtualClock.advanceTo(at(ExchangedSunday.addDays(1), "13:00:00"));

    QCOMPARE(day.playedSeconds(),
             QStringList({"9-27 8:02:00", "9-27 12:00:00", "9-28 8:02:00", "9-28 12:00:00"}));
}

// A switch by hand replaces the exchanged day until the next ordinary
// rebuild (the settings window's OK), which brings the exchanged day back.
void TestSchoolCalendar::exchangedDay_manualSwitchAndRebuild()
{
    CalendarDay day(at(ExchangedSunday, "7:00:00"));
    QCOMPARE(day.f.database.calendar().addExchangedDay({ExchangedSunday, 2}),
             Database::Result::Done);
    BellScheduler &s = day.start();

    // The answer has to be waiting before the switch is asked for, since lingshidiao runs straight
    // through and the next line already expects its result.
    day.f.prompter.answers.enqueue(Prompter::Answer::Yes);
    s.lingshidiao(4, QStringLiteral("星期三"));
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期三(临时)"));
    QCOMPARE(s.status()->dayNote(), QString()); // the switch replaced the exchanged day
    QCOMPARE(day.startTimes(), QStringList({"8:04:00", "12:00:00"}));
    // Passes 8:04:00, which plays Wednesday's record, and also Monday's 8:02:00. The rebuild that
    // follows therefore finds Monday's first item in the past, and only noon is left to ring.
    day.f.virtualClock.advanceTo(at(ExchangedSunday, "8:10:00"));

    s.loadtoday(0);
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期一(调休)"));
    // The first call pauses and the second resumes. Resuming has to bring back the exchanged day's
    // text and not the plain running one.
    s.pauseresume();
    s.pauseresume();
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期一(调休)"));
    day.f.virtualClock.advanceTo(at(ExchangedSunday, "13:00:00"));
    QCOMPARE(day.playedSeconds(), QStringList({"9-27 8:04:00", "9-27 12:00:00"}));
}

void TestSchoolCalendar::exchangedDay_holidayWins()
{
    const QDate inHoliday(2026, 10, 3);
    CalendarDay day(at(inHoliday, "7:00:00"));
    QCOMPARE(day.f.database.calendar().addExchangedDay({inHoliday, 2}), Database::Result::Done);
    // The date now has both an exchanged day and a dated holiday. The holiday must win, giving an
    // empty schedule, a schedule clock whose interval is 0 and no plays even after noon.
    QCOMPARE(day.f.database.calendar().addDatedHoliday({"国庆节", 2026, "10月1日", "10月8日"}),
             Database::Result::Done);
    BellScheduler &s = day.start();

    QCOMPARE(s.status()->holidayCaption(), QStringLiteral("国庆节"));
    QVERIFY(s.status()->holidayVisible());
    QCOMPARE(s.status()->stateText(), QStringLiteral("今日计划中没有项目"));
    QCOMPARE(s.schedule().Count, 0);
    QCOMPARE(s.scheduleClock()->interval(), 0);
    day.f.virtualClock.advanceTo(at(inHoliday, "13:00:00"));
    QVERIFY(day.f.plays.isEmpty());
}

void TestSchoolCalendar::datedHoliday_silencesItsYearOnly()
{
    const QDate first(2027, 2, 6);
    CalendarDay day(at(first.addDays(-1), "23:59:00"));
    QCOMPARE(day.f.database.calendar().addDatedHoliday({"春节", 2027, "2月6日", "2月7日"}),
             Database::Result::Done);
    BellScheduler &s = day.start();
    // Crosses three midnights and rebuilds after each: 2月6日 and 2月7日 are the holiday, and 2月8日 is
    // the Monday after it. Only that Monday may ring, at 8:02:00 and noon, and by then
    // todayholiday is empty.
    for (int d = 0; d < 3; ++d) {
        day.f.virtualClock.advanceTo(at(first.addDays(d), "0:00:00.010"));
        s.dateChanged();
    }
    day.f.virtualClock.advanceTo(at(first.addDays(2), "13:00:00"));
    QCOMPARE(day.playedSeconds(), QStringList({"2-8 8:02:00", "2-8 12:00:00"}));
    QCOMPARE(s.todayholiday(), QString());
}

void TestSchoolCalendar::preview_tellsWhatADateRings()
{
    CalendarDay day(at(QDate(2026, 9, 25), "9:00:00"));
    QCOMPARE(day.f.database.calendar().addExchangedDay({ExchangedSunday, 2}),
             Database::Result::Done);
    QCOMPARE(day.f.database.addHoliday({"国庆", "10月1日", "10月7日"}), Database::Result::Done);
    BellScheduler &s = day.start();
    // Today's items and position are noted before the look ahead and compared after it. DayPreview
    // works from the database for another date and must leave the running day as it was.
    const QStringList today = day.startTimes();
    const int pos = s.schedule().Pos;

    const DayPreview sunday = DayPreview::of(day.f.database, Plan, ExchangedSunday);
    QCOMPARE(sunday.run.kind, DayRun::Kind::Exchanged);
    QCOMPARE(sunday.records.size(), 2);
    QCOMPARE(sunday.records.first().playtime, QStringLiteral("8:02:00"));
    QCOMPARE(sunday.summary(), QStringLiteral("2026/9/27 星期日  调休上班，按星期一的计划  2项"));

    // A Friday inside the recurring holiday. Without the holiday it would ring at 8:06:00 and
    // noon; instead the records are empty and the summary says so in place of a count.
    const DayPreview holiday = DayPreview::of(day.f.database, Plan, QDate(2026, 10, 2));
    QVERIFY(holiday.records.isEmpty());
    QCOMPARE(holiday.summary(), QStringLiteral("2026/10/2 星期五  每年的节假日：国庆  不打铃"));

    const DayPreview monday = DayPreview::of(day.f.database, Plan, QDate(2026, 9, 28));
    QCOMPARE(monday.summary(), QStringLiteral("2026/9/28 星期一  按星期一的计划  2项"));

    QCOMPARE(day.startTimes(), today);
    QCOMPARE(s.schedule().Pos, pos);
    QCOMPARE(s.status()->stateText(), QStringLiteral("正在运行"));
}

// Needed for the list itself, as the planOn table carries a whole list of periods in one column.
Q_DECLARE_METATYPE(QList<PlanPeriod>)

// Summer and winter timetables every year (winter across New Year), an exam
// week and a sports day of one year; the current plan is 日常.
void TestSchoolCalendar::planOn_data()
{
    QTest::addColumn<QList<PlanPeriod>>("periods");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("plan");

    // A year of 0 makes a period recur every year, while any other year ties it to that one,
    // counted from its first day.
    const PlanPeriod summer{"夏季作息", 0, "5月1日", "9月30日"};
    const PlanPeriod winter{"冬季作息", 0, "10月1日", "4月30日"};
    const PlanPeriod exams{"考试周", 2027, "1月11日", "1月15日"};
    const PlanPeriod sports{"运动会", 2027, "1月13日", "1月13日"};
    const PlanPeriod newYear{"跨年", 2026, "12月28日", "1月8日"};
    const QList<PlanPeriod> school = {summer, winter, exams, sports};

    QTest::newRow("no periods") << QList<PlanPeriod>{} << QDate(2026, 6, 1) << "日常";
    QTest::newRow("summer, first day") << school << QDate(2026, 5, 1) << "夏季作息";
    QTest::newRow("summer, last day") << school << QDate(2026, 9, 30) << "夏季作息";
    QTest::newRow("winter, first day") << school << QDate(2026, 10, 1) << "冬季作息";
    QTest::newRow("winter across New Year") << school << QDate(2027, 1, 4) << "冬季作息";
    QTest::newRow("winter, last day") << school << QDate(2027, 4, 30) << "冬季作息";
    QTest::newRow("outside both") << QList<PlanPeriod>{summer} << QDate(2026, 4, 30) << "日常";
    QTest::newRow("exam week inside winter") << school << QDate(2027, 1, 11) << "考试周";
    QTest::newRow("exam week, last day") << school << QDate(2027, 1, 15) << "考试周";
    // The exam week belongs to 2027, so the same days in 2028 fall back to the recurring winter
    // plan.
    QTest::newRow("exam week, another year") << school << QDate(2028, 1, 12) << "冬季作息";
    // The exam week and the sports day both hold 1月13日 of 2027. The one-day period wins over the
    // five-day one, although it is stored after it.
    QTest::newRow("one day inside the exam week") << school << QDate(2027, 1, 13) << "运动会";
    // Here the dated period is stored before the recurring one, the reverse of the school list,
    // and it still wins. Storage order decides only between equal periods, as a later row shows.
    QTest::newRow("dated wins, added first or last")
        << QList<PlanPeriod>{exams, winter} << QDate(2027, 1, 12) << "考试周";
    QTest::newRow("dated across New Year")
        << QList<PlanPeriod>{newYear} << QDate(2027, 1, 8) << "跨年";
    QTest::newRow("dated across New Year, the day after")
        << QList<PlanPeriod>{newYear} << QDate(2027, 1, 9) << "日常";
    QTest::newRow("equal periods: the first stored")
        << QList<PlanPeriod>{summer, {"夏令", 0, "5月1日", "9月30日"}} << QDate(2026, 7, 1)
        << "夏季作息";
    // In a year without 2月29日 the period covers nothing. It isn't moved to 2月28日, so the current
    // plan rings.
    QTest::newRow("2月29日 in a common year")
        << QList<PlanPeriod>{{"闰日", 0, "2月29日", "2月29日"}} << QDate(2027, 2, 28) << "日常";
    QTest::newRow("2月29日 in a leap year")
        << QList<PlanPeriod>{{"闰日", 0, "2月29日", "2月29日"}} << QDate(2028, 2, 29) << "闰日";
}

void TestSchoolCalendar::planOn()
{
    QFETCH(QList<PlanPeriod>, periods);
    QFETCH(QDate, date);
    QFETCH(QString, plan);

    // Only the periods are filled in, so holidays and exchanged days play no part. The second
    // argument of planOn is the current plan, returned when no period covers the date.
    const SchoolCalendar calendar({}, {}, {}, periods);
    QCOMPARE(calendar.planOn(date, QStringLiteral("日常")), plan);
}

// An exam week rings its own plan, chosen at midnight; the weekday and
// exchanged-day rules apply to it; the caption, the tray tip and the log
// name it; the day after is the current plan's again.
void TestSchoolCalendar::datePlan_ringsItsRecordsAndSaysSo()
{
    const QDate friday(2027, 1, 15);
    const QDate saturday(2027, 1, 16); // an exchanged working day after the week
    CalendarDay day(at(friday.addDays(-1), "23:59:00"));
    const QString exams = QStringLiteral("考试周");
    // The exam plan has no noon record and nothing for Thursday, the day the test starts. Its
    // Monday record can ring only through Saturday's exchange.
    day.f.addRecord(exams, "9:00:00", day.f.soundFile("music/exam-fri.wav"), {6});
    day.f.addRecord(exams, "9:30:00", day.f.soundFile("music/exam-mon.wav"), {2});
    QCOMPARE(day.f.database.periods().addPlanPeriod({exams, 2027, "1月11日", "1月16日"}),
             Database::Result::Done);
    QCOMPARE(day.f.database.calendar().addExchangedDay({saturday, 2}), Database::Result::Done);
    BellScheduler &s = day.start();
    QCOMPARE(s.dayPlan(), exams);

    day.f.virtualClock.advanceTo(at(friday, "0:00:00.010"));
    s.dateChanged();
    QCOMPARE(s.dayPlan(), exams);
    QCOMPARE(s.status()->planName(), exams);
    QCOMPARE(s.status()->trayTip(),
             BellStatus::runningTip() + QStringLiteral("  今日计划：考试周"));
    QCOMPARE(
        day.f.logCount(QStringLiteral("：今日按日期使用计划“考试周”（2027年1月11日 - 1月16日）")),
        1);
    day.f.virtualClock.advanceTo(at(saturday, "0:00:00.010"));
    s.dateChanged();
    QCOMPARE(s.status()->stateText(), QStringLiteral("星期一(调休)"));
    day.f.virtualClock.advanceTo(at(saturday.addDays(1), "0:00:00.010"));
    s.dateChanged();
    QCOMPARE(s.dayPlan(), Plan);
    QCOMPARE(s.status()->planName(), Plan);
    day.f.virtualClock.advanceTo(at(saturday.addDays(1), "13:00:00"));

    // Friday takes the exam plan's weekday 6 record. Saturday, still in the period, runs as Monday
    // and takes its 9:30:00. On Sunday the period is over, so 日常 rings its own 8:01:00 and noon.
    QCOMPARE(day.playedSeconds(),
             QStringList({"1-15 9:00:00", "1-16 9:30:00", "1-17 8:01:00", "1-17 12:00:00"}));
    QCOMPARE(DayPreview::of(day.f.database, Plan, friday).plan, exams);
    QCOMPARE(DayPreview::of(day.f.database, Plan, friday).records.size(), 1);
}

// Renaming the plan a period names renames the period with it; deleting the
// plan removes its periods, so the current plan rings again. Each in one
// transaction with the plan.
void TestSchoolCalendar::datePlan_periodsFollowTheirPlan()
{
    const QDate sunday(2027, 5, 2);
    CalendarDay day(at(sunday, "7:00:00"));
    const QString summer = QStringLiteral("夏季");
    day.f.addRecord(summer, "7:30:00", day.f.soundFile("music/summer.wav"), {1});
    QCOMPARE(day.f.database.periods().addPlanPeriod({summer, 0, "5月1日", "9月30日"}),
             Database::Result::Done);
    QString takenBy;
    // A second period over the same days of every year is refused, and takenBy receives the name
    // of the plan that already holds them.
    QCOMPARE(day.f.database.periods().addPlanPeriod({"别的", 0, "5月1日", "9月30日"}, &takenBy),
             Database::Result::Taken);
    QCOMPARE(takenBy, summer);
    BellScheduler &s = day.start();
    QCOMPARE(day.startTimes(), QStringList({"7:30:00"}));

    QCOMPARE(day.f.database.renamePlan(summer, QStringLiteral("夏令")), Database::Result::Done);
    QCOMPARE(day.f.database.periods().planPeriodCount(summer), 0);
    QCOMPARE(day.f.database.periods().planPeriodCount(QStringLiteral("夏令")), 1);
    // The rename changes the database only as far as this test relies on it; the day is rebuilt
    // before its plan name is read again.
    s.loadtoday(0);
    QCOMPARE(s.dayPlan(), QStringLiteral("夏令"));
    QCOMPARE(day.startTimes(), QStringList({"7:30:00"}));

    QCOMPARE(day.f.database.deletePlan(QStringLiteral("夏令")), Database::Result::Done);
    QVERIFY(day.f.database.periods().planPeriods().isEmpty());
    s.loadtoday(0);
    QCOMPARE(s.dayPlan(), Plan);
    QCOMPARE(day.startTimes(), QStringList({"8:01:00", "12:00:00"}));
}

// Why a day rings as it does, as the look ahead and today's caption say it:
// imported rows say so, hand-entered ones do not.
void TestSchoolCalendar::reason_data()
{
    // The expected texts depend on the rows that reason() writes into the database, so the two
    // have to be changed together.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("reason");

    QTest::newRow("imported exchanged day")
        << ExchangedSunday << "调休上班，按星期一的计划（导入）";
    QTest::newRow("imported holiday")
        << QDate(2026, 10, 2) << "国庆节（2026年10月1日 - 10月7日，导入）";
    // 寒假 ends on 2月5日, so on 2月7日 only the dated 春节 is left to explain the silence. Four days
    // earlier both apply, and a row below expects the recurring one.
    QTest::newRow("holiday of one year by hand")
        << QDate(2027, 2, 7) << "春节（2027年1月30日 - 2月12日）";
    QTest::newRow("exchanged day by hand") << QDate(2027, 2, 20) << "调休上班，按星期五的计划";
    QTest::newRow("recurring holiday") << QDate(2027, 1, 25) << "每年的节假日：寒假";
    QTest::newRow("recurring wins over one year's") << QDate(2027, 2, 3) << "每年的节假日：寒假";
    QTest::newRow("plan by date") << QDate(2027, 1, 12) << "考试周（2027年1月11日 - 1月15日）";
    // Two causes act on this date: the exchange picks the weekday and the period picks the plan.
    // Both are told, the weekday first, joined by a semicolon.
    QTest::newRow("exchanged day with a plan by date")
        << QDate(2027, 4, 10) << "调休上班，按星期五的计划；运动会（2027年4月10日 - 4月10日）";
    QTest::newRow("recurring plan by date")
        << QDate(2027, 6, 1) << "夏季作息（每年5月1日 - 8月31日）";
    QTest::newRow("its own weekday") << QDate(2026, 9, 28) << "按星期一的计划";
}

void TestSchoolCalendar::reason()
{
    QFETCH(QDate, date);
    QFETCH(QString, reason);

    CalendarDay day(at(QDate(2026, 9, 1), "7:00:00"));
    Database &db = day.f.database;
    // The rows given to importCalendar are the ones whose reason ends in 导入. Those added one by
    // one below carry no such mark.
    QCOMPARE(db.calendar().importCalendar("feed.ics", QDate(2026, 9, 1),
                                          {{"国庆节", 2026, "10月1日", "10月7日"}},
                                          {{ExchangedSunday, 2}}),
             Database::Result::Done);
    QCOMPARE(db.calendar().addDatedHoliday({"春节", 2027, "1月30日", "2月12日"}),
             Database::Result::Done);
    QCOMPARE(db.calendar().addExchangedDay({QDate(2027, 2, 20), 6}), Database::Result::Done);
    QCOMPARE(db.calendar().addExchangedDay({QDate(2027, 4, 10), 6}), Database::Result::Done);
    QCOMPARE(db.addHoliday({"寒假", "1月20日", "2月5日"}), Database::Result::Done);
    QCOMPARE(db.periods().addPlanPeriod({"考试周", 2027, "1月11日", "1月15日"}),
             Database::Result::Done);
    QCOMPARE(db.periods().addPlanPeriod({"运动会", 2027, "4月10日", "4月10日"}),
             Database::Result::Done);
    QCOMPARE(db.periods().addPlanPeriod({"夏季作息", 0, "5月1日", "8月31日"}),
             Database::Result::Done);

    QCOMPARE(DayPreview::of(db, Plan, date).run.reason(), reason);
    // why() is compared on every date except the ordinary Monday, the one row where neither a
    // holiday, an exchange nor a period applies.
    if (date != QDate(2026, 9, 28))
        QCOMPARE(DayPreview::of(db, Plan, date).run.why(), reason);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSchoolCalendar)
#include "tst_schoolcalendar.moc"
