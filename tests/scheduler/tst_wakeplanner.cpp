// (now, calendar, plan) -> the wake time: the first bell of the next day that
// rings, less the lead.
#include "scheduler/wakeplanner.h"

#include <QTest>

#include <map>

namespace {

using Bells = std::map<int, QTime>; // weekday (1 = Sunday) -> first bell

// Monday to Friday at 7:50, Wednesday at 9:00.
Bells schoolWeek()
{
    // Weekdays 1 and 7 are left out, so the weekend has no bells. Wednesday's later bell shows
    // that the time is taken from the day that rings, not from today.
    return {{2, QTime(7, 50)},
            {3, QTime(7, 50)},
            {4, QTime(9, 0)},
            {5, QTime(7, 50)},
            {6, QTime(7, 50)}};
}

// The dates are texts of month and day without a year, so the holiday comes round yearly: 1月1日 is
// matched in 2027 when the search starts in 2026.
Holiday recurring(const QString &name, const QString &first, const QString &last)
{
    Holiday holiday;
    holiday.honame = name;
    holiday.startdate = first;
    holiday.enddate = last;
    return holiday;
}

} // namespace

// QTest needs the metatypes to carry these types through its data table. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SchoolCalendar)
Q_DECLARE_METATYPE(Bells)

class TestWakePlanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextWake_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<SchoolCalendar>("calendar");
        QTest::addColumn<Bells>("bells");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QDateTime>("wake"); // invalid: nothing armed

        const SchoolCalendar none;
        const auto at = [](int y, int m, int d, int h, int min) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        QTest::newRow("Tuesday to Wednesday's later bell")
            << at(2026, 12, 15, 16, 30) << none << schoolWeek() << 15 << at(2026, 12, 16, 8, 45);
        QTest::newRow("Wednesday to Thursday")
            << at(2026, 12, 16, 16, 30) << none << schoolWeek() << 15 << at(2026, 12, 17, 7, 35);
        QTest::newRow("Friday over the weekend")
            << at(2026, 12, 18, 16, 30) << none << schoolWeek() << 15 << at(2026, 12, 21, 7, 35);
        // Monday 21 to Friday 25 December are off and the weekend after them has no bells, which
        // leaves Monday 28 at 7:50 less 15 minutes.
        QTest::newRow("holiday week")
            << at(2026, 12, 18, 16, 30)
            << SchoolCalendar({recurring(QStringLiteral("冬休"), QStringLiteral("12月21日"),
                                         QStringLiteral("12月25日"))},
                              {}, {})
            << schoolWeek() << 15 << at(2026, 12, 28, 7, 35);
        QTest::newRow("dated holiday")
            << at(2026, 12, 15, 16, 30)
            << SchoolCalendar({},
                              {DatedHoliday::between(QStringLiteral("运动会"), QDate(2026, 12, 16),
                                                     QDate(2026, 12, 17))},
                              {})
            << schoolWeek() << 15 << at(2026, 12, 18, 7, 35);
        // Sunday 20 December takes the bells of weekday 2, so 7:50 less 15 minutes gives 7:35 on a
        // day without bells of its own.
        QTest::newRow("exchanged Sunday rings Monday's bells")
            << at(2026, 12, 18, 16, 30)
            << SchoolCalendar({}, {}, {ExchangedDay{QDate(2026, 12, 20), 2}}) << schoolWeek() << 15
            << at(2026, 12, 20, 7, 35);
        QTest::newRow("New Year's Eve over New Year's Day and the weekend")
            << at(2026, 12, 31, 16, 30)
            << SchoolCalendar({recurring(QStringLiteral("元旦"), QStringLiteral("1月1日"),
                                         QStringLiteral("1月1日"))},
                              {}, {})
            << schoolWeek() << 15 << at(2027, 1, 4, 7, 35);
        QTest::newRow("an hour ahead")
            << at(2026, 12, 16, 16, 30) << none << schoolWeek() << 60 << at(2026, 12, 17, 6, 50);
        // Wednesday's bell at 0:10 less 15 minutes falls on Tuesday at 23:55. The lead has to come
        // off the date and time together; taken off the time of day alone it would wrap round
        // within Wednesday.
        QTest::newRow("a lead past midnight")
            << at(2026, 12, 15, 16, 30) << none << Bells{{4, QTime(0, 10)}} << 15
            << at(2026, 12, 15, 23, 55);
        QTest::newRow("no bells at all")
            << at(2026, 12, 15, 16, 30) << none << Bells{} << 15 << QDateTime();
    }

    void nextWake()
    {
        QFETCH(QDateTime, now);
        QFETCH(SchoolCalendar, calendar);
        QFETCH(Bells, bells);
        QFETCH(int, lead);
        QFETCH(QDateTime, wake);
        int reads = 0;
        const WakePlanner::Plan plan = WakePlanner::next(
            now, lead, calendar, [&](const QString &, int weekday) -> std::optional<QTime> {
                // A weekday without bells is answered with nothing, and that answer has to be
                // remembered like a time: in the row with no bells, asking anew for each day of
                // the year would go far past seven reads.
                ++reads;
                const auto found = bells.find(weekday);
                return found == bells.end() ? std::nullopt : std::optional<QTime>(found->second);
            });
        QCOMPARE(plan.armed, wake.isValid());
        // When nothing is armed both sides are invalid date-times, which compare equal.
        QCOMPARE(plan.at, wake);
        QVERIFY(reads <= 7); // each weekday's records read once, a whole year searched
        if (!plan.armed)
            QCOMPARE(plan.reason, QStringLiteral("一年之内没有要打铃的日子"));
    }

    void armedText()
    {
        QCOMPARE(WakePlanner::armedText(QDateTime(QDate(2026, 12, 17), QTime(7, 35))),
                 QStringLiteral("下次自动开机：2026年12月17日 7:35"));
    }
};

QTEST_GUILESS_MAIN(TestWakePlanner)
#include "tst_wakeplanner.moc"
