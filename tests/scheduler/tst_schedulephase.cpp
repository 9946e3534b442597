// The schedule clock's ticks keep one phase of the wall clock: whatever the
// fraction of a second the program started, was rebuilt, paused or resumed
// at, every tick falls a small margin after a multiple of 200 ms, so the tick
// inside a start second comes just after that second begins.

#include "common/tickphase.h"
#include "common/timer.h"
#include "scheduler/bellscheduler.h"
#include "schedulerfixture.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

namespace {

const QString Plan = QStringLiteral("日常");
const QList<int> EveryDay = {1, 2, 3, 4, 5, 6, 7};
const QDate Monday(2026, 3, 2);
const QDate Tuesday(2026, 3, 3);
constexpr int Period = 200;

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

int scheduleOffset(const QDateTime &moment)
{
    return TickPhase::offset(moment.time(), Period, TickPhase::ScheduleMargin);
}

// A bell day whose every Timer2 tick and play is written down with its moment.
struct PhaseDay
{
    PhaseDay(const QDateTime &start, const QStringList &times) : f(start)
    {
        f.setCurrentPlan(Plan);
        for (const QString &time : times)
            f.addRecord(Plan, time, f.soundFile(QStringLiteral("music/%1.wav").arg(time)),
                        EveryDay);
    }

    BellScheduler &start()
    {
        BellScheduler &s = f.startScheduler();
        QObject::connect(s.scheduleClock(), &Timer::timeout, &s,
                         [this] { ticks.append(f.clock.now()); });
        s.dateChanged();
        return s;
    }

    // The main window's one-second clock on its own phase: it rebuilds the
    // day when the date changes.
    void runDateClock()
    {
        Timer *timer1 = f.clock.createTimer(&f.scheduler());
        shownDate = f.clock.currentDate();
        const auto arm = [this, timer1] {
            timer1->arm(
                1000, TickPhase::delay(f.clock.currentTime(), 1000, 1000, TickPhase::ClockMargin));
        };
        QObject::connect(timer1, &Timer::timeout, &f.scheduler(), [this, arm] {
            arm();
            if (f.clock.currentDate() != shownDate) {
                shownDate = f.clock.currentDate();
                f.scheduler().dateChanged();
            }
        });
        arm();
    }

    void advanceTo(const QDateTime &moment) { f.virtualClock.advanceTo(moment); }

    // The ticks that did not fall at offset (each as "H:mm:ss.zzz").
    QStringList ticksOffPhase(int offset = 0) const
    {
        QStringList off;
        for (const QDateTime &tick : ticks) {
            if (scheduleOffset(tick) != offset)
                off << tick.time().toString(QStringLiteral("H:mm:ss.zzz"));
        }
        return off;
    }

    QStringList playedSeconds() const
    {
        QStringList seconds;
        for (const SchedulerFixture::Play &play : f.plays)
            seconds << play.at.time().toString(QStringLiteral("H:mm:ss"));
        return seconds;
    }

    // Each play falls on the first phase point of its second, except one a
    // second after the play before it: the 1200 ms after a play bring that
    // tick to the second phase point.
    QStringList playsOffTheirPoint(int lateness = 0) const
    {
        QStringList off;
        QDateTime previous;
        for (const SchedulerFixture::Play &play : f.plays) {
            const QTime second = QTime::fromString(play.startTime, QStringLiteral("H:mm:ss"));
            // After midnight the new day's build starts the clock afresh.
            const bool afterPlay = previous.isValid() && previous.date() == play.at.date() &&
                                   previous.time().addSecs(1) == second;
            const int expected = TickPhase::ScheduleMargin + (afterPlay ? Period : 0) + lateness;
            if (play.at.time() != second.addMSecs(expected))
                off << play.at.toString(QStringLiteral("d H:mm:ss.zzz"));
            previous = QDateTime(play.at.date(), second, play.at.timeZone());
        }
        return off;
    }

    SchedulerFixture f;
    QList<QDateTime> ticks;
    QDate shownDate;
};

const QStringList MorningTimes = {"8:00:00", "8:00:01", "8:00:03", "8:00:30", "8:02:00"};

} // namespace

class TestSchedulePhase final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delay_data();
    void delay();

    void ticksOnPhase_data();
    void ticksOnPhase();
    void midnight_ticksOnPhase_data();
    void midnight_ticksOnPhase();
    void lateTimer_phaseDoesNotWander_data();
    void lateTimer_phaseDoesNotWander();
};

void TestSchedulePhase::delay_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("delay");

    QTest::newRow("build on the second") << "8:00:00.000" << 100 << 200 << 20 << 20;
    QTest::newRow("build on a phase point") << "8:00:00.020" << 100 << 200 << 20 << 200;
    QTest::newRow("build just past one") << "8:00:00.021" << 100 << 200 << 20 << 199;
    QTest::newRow("long sleep at a fraction") << "8:00:00.537" << 10000 << 200 << 20 << 9883;
    QTest::newRow("long sleep on phase") << "8:00:00.420" << 10000 << 200 << 20 << 10000;
    QTest::newRow("after a play on phase") << "8:00:00.020" << 1200 << 200 << 20 << 1200;
    QTest::newRow("after a play 5 ms late") << "8:00:00.025" << 1200 << 200 << 20 << 1195;
    QTest::newRow("after a play 190 ms late") << "8:00:00.210" << 1200 << 200 << 20 << 1010;
    QTest::newRow("one second left, late") << "7:59:59.870" << 200 << 200 << 20 << 150;
    QTest::newRow("across midnight") << "23:59:59.950" << 200 << 200 << 20 << 70;
    QTest::newRow("long sleep across midnight") << "23:59:55.020" << 10000 << 200 << 20 << 10000;
    QTest::newRow("clock at start-up") << "9:05:07.700" << 1000 << 1000 << 0 << 300;
    QTest::newRow("clock on the second") << "9:05:07.000" << 1000 << 1000 << 0 << 1000;
    QTest::newRow("clock a millisecond early") << "9:05:06.999" << 1000 << 1000 << 0 << 1;
    QTest::newRow("clock 40 ms late") << "9:05:07.040" << 1000 << 1000 << 0 << 960;
}

void TestSchedulePhase::delay()
{
    QFETCH(QString, now);
    QFETCH(int, interval);
    QFETCH(int, period);
    QFETCH(int, margin);
    QFETCH(int, delay);

    const QTime time = QTime::fromString(now, QStringLiteral("H:mm:ss.zzz"));
    QVERIFY(time.isValid());
    QCOMPARE(TickPhase::delay(time, interval, period, margin), delay);
}

// Each row starts the program at a fraction of a second, then does one thing
// at another fraction; the plan has items one and two seconds apart.
void TestSchedulePhase::ticksOnPhase_data()
{
    QTest::addColumn<int>("startMs");
    QTest::addColumn<QString>("action");

    const QList<int> fractions = {0, 1, 19, 20, 21, 99, 100, 219, 500, 777, 980, 999};
    const QStringList actions = {"start", "rebuild", "pause and resume", "weekday switch"};
    for (const QString &action : actions) {
        for (int ms : fractions)
            QTest::addRow("%s at .%03d", qPrintable(action), ms) << ms << action;
    }
}

void TestSchedulePhase::ticksOnPhase()
{
    QFETCH(int, startMs);
    QFETCH(QString, action);

    PhaseDay day(at(Monday, "7:59:20").addMSecs(startMs), MorningTimes);
    BellScheduler &s = day.start();

    const int otherMs = (startMs + 357) % 1000;
    day.advanceTo(at(Monday, "7:59:40").addMSecs(otherMs));
    if (action == "rebuild") {
        s.loadtoday(0);
    } else if (action == "pause and resume") {
        s.pauseresume();
        day.advanceTo(at(Monday, "7:59:52").addMSecs((otherMs + 511) % 1000));
        s.pauseresume();
    } else if (action == "weekday switch") {
        day.f.prompter.answers.enqueue(Prompter::Answer::Yes);
        s.lingshidiao(3, QStringLiteral("星期二"));
    }
    day.advanceTo(at(Monday, "8:03:00"));

    QVERIFY(day.ticks.size() > 10);
    QCOMPARE(day.ticksOffPhase(), QStringList());
    QCOMPARE(day.f.playedStartTimes(), MorningTimes);
    QCOMPARE(day.playsOffTheirPoint(), QStringList());
    QCOMPARE(s.scheduleClock()->interval(), 0);
}

// The day's last items before midnight, the first after it: the one-second
// clock rebuilds the day, and the schedule clock's ticks keep their phase.
void TestSchedulePhase::midnight_ticksOnPhase_data()
{
    QTest::addColumn<int>("startMs");
    for (int ms : {0, 20, 333, 990})
        QTest::addRow("start at .%03d", ms) << ms;
}

void TestSchedulePhase::midnight_ticksOnPhase()
{
    QFETCH(int, startMs);

    const QStringList times = {"0:00:00", "0:00:02", "23:59:58", "23:59:59"};
    PhaseDay day(at(Monday, "23:59:30").addMSecs(startMs), times);
    day.start();
    day.runDateClock();
    day.advanceTo(at(Tuesday, "0:00:10"));

    QCOMPARE(day.ticksOffPhase(), QStringList());
    QCOMPARE(day.f.playedStartTimes(), QStringList({"23:59:58", "23:59:59", "0:00:00", "0:00:02"}));
    QCOMPARE(day.playsOffTheirPoint(), QStringList());
}

// A busy window thread delays every timeout. The next tick is armed from the
// time of day again, so it is late only by its own delay, never by the sum
// of the delays before it.
void TestSchedulePhase::lateTimer_phaseDoesNotWander_data()
{
    QTest::addColumn<int>("fixedLateness"); // -1: random 0 .. 90 ms
    QTest::newRow("7 ms late each time") << 7;
    QTest::newRow("60 ms late each time") << 60;
    QTest::newRow("0 to 90 ms late") << -1;
}

void TestSchedulePhase::lateTimer_phaseDoesNotWander()
{
    QFETCH(int, fixedLateness);

    QStringList times;
    for (int minute = 0; minute < 60; minute += 7)
        times << QStringLiteral("8:%1:00").arg(minute, 2, 10, QLatin1Char('0'))
              << QStringLiteral("8:%1:01").arg(minute, 2, 10, QLatin1Char('0'));
    PhaseDay day(at(Monday, "7:50:00.613"), times);
    QRandomGenerator rng(14);
    day.f.clock.lateness = [&] {
        return fixedLateness >= 0 ? fixedLateness : int(rng.bounded(91));
    };
    day.start();
    day.advanceTo(at(Monday, "9:00:00"));

    QVERIFY(day.ticks.size() > 100);
    if (fixedLateness >= 0) {
        QCOMPARE(day.ticksOffPhase(fixedLateness), QStringList());
        QCOMPARE(day.playsOffTheirPoint(fixedLateness), QStringList());
    } else {
        for (const QDateTime &tick : std::as_const(day.ticks))
            QVERIFY2(scheduleOffset(tick) <= 90, qPrintable(tick.toString("H:mm:ss.zzz")));
    }
    QCOMPARE(day.f.playedStartTimes(), times);
    QCOMPARE(day.playedSeconds(), times);
}

QTEST_GUILESS_MAIN(TestSchedulePhase)
#include "tst_schedulephase.moc"
