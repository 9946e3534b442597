/*
 * Moves a virtual clock under a running day clock and checks that a changed date, and only that,
 * announces one new day and empties the log.
 */
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "scheduler/dayclock.h"

#include <QSignalSpy>
#include <QTest>

// The new day comes from the clock, whichever way the date changes.
class TestDayClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newDayWhenTheDateChanges_data();
    void newDayWhenTheDateChanges();
};

void TestDayClock::newDayWhenTheDateChanges_data()
{
    QTest::addColumn<QDateTime>("setTo");
    QTest::addColumn<bool>("newDay");
    const QDate today(2026, 3, 10);
    QTest::newRow("later the same day") << QDateTime(today, QTime(18, 0)) << false;
    QTest::newRow("set to the next morning") << QDateTime(today.addDays(1), QTime(7, 0)) << true;
    // A date earlier than the last one seen counts as new too.
    QTest::newRow("set back to yesterday") << QDateTime(today.addDays(-1), QTime(23, 0)) << true;
    // Month and day equal the starting date, so only the year tells them apart.
    QTest::newRow("a year on, same date") << QDateTime(today.addYears(1), QTime(9, 0)) << true;
}

void TestDayClock::newDayWhenTheDateChanges()
{
    QFETCH(QDateTime, setTo);
    QFETCH(bool, newDay);
    VirtualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 5, 7)));
    SystemLog log(&clock);
    DayClock day(&clock, &log);
    // The spy must be connected before start(), which announces the first day itself; a later date
    // change brings the count to 2.
    QSignalSpy days(&day, &DayClock::newDay);
    day.start();
    QCOMPARE(days.count(), 1);
    QCOMPARE(days.at(0).at(0).toDate(), QDate(2026, 3, 10));

    log.addLine(QStringLiteral("：铃声播放成功！"));
    clock.setNow(setTo);
    clock.advance(1000); // the next tick sees the new date
    QCOMPARE(days.count(), newDay ? 2 : 1);
    QCOMPARE(day.today(), setTo.date());
    // The line added above outlives the jump to 18:00 but not a date change.
    QCOMPARE(log.text().isEmpty(), newDay);
    clock.advance(5000);
    QCOMPARE(days.count(), newDay ? 2 : 1); // once per day
}

QTEST_GUILESS_MAIN(TestDayClock)
#include "tst_dayclock.moc"
