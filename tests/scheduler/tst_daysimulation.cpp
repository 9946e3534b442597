// Runs the bell day over many simulated days with random plans, holidays,
// dated holiday periods, exchanged working days, plans by date (summer and
// winter timetables, exam weeks, such a plan renamed or deleted meanwhile),
// pauses, rebuilds, weekday
// switches, program restarts, late timers and data.dat held by another
// program over midnight (a real lock), and
// checks every play against the test's own model of the plans: an item plays
// only inside its own start second, only on a day it belongs to, and never
// twice, also when the player reports that a play made no sound. On quiet days (timers on time,
// nobody touching anything) every item at least two seconds after the one before it must play.
//
// BELL_SIM_SEED=<n> [BELL_SIM_DAYS=<n>] repeats one run.

#include "common/timer.h"
#include "data/sqlconnection.h"
#include "datafilelock.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

const QStringList Plans = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
const QStringList WeekdayNames = {QStringLiteral("星期天"), QStringLiteral("星期一"),
                                  QStringLiteral("星期二"), QStringLiteral("星期三"),
                                  QStringLiteral("星期四"), QStringLiteral("星期五"),
                                  QStringLiteral("星期六")};
constexpr int SecondsPerDay = 24 * 3600;
constexpr int FirstSecond = 5;
// The file is asked again every 2 s once it is held; a second more for the build.
constexpr int RetryMargin = 3;

struct Record
{
    QString plan;
    int second = 0; // start time of day
    QString file;
    QList<int> weekdays;
};

struct Period
{
    int firstMonth, firstDay, lastMonth, lastDay;
    bool covers(const QDate &date) const
    {
        const QDate first(date.year(), firstMonth, firstDay);
        const QDate last(date.year(), lastMonth, lastDay);
        return first <= date && date <= last;
    }
};

// A period naming the plan that rings in it, by the test's own reckoning:
// recurring by month and day (possibly across New Year) or between two dates.
struct DatePlan
{
    QString plan;
    bool recurs = false;
    int firstMonthDay = 0, lastMonthDay = 0; // recurring: month * 100 + day
    QDate first, last;                       // dated

    bool covers(const QDate &date) const
    {
        if (!recurs)
            return first <= date && date <= last;
        const int md = date.month() * 100 + date.day();
        if (firstMonthDay <= lastMonthDay)
            return firstMonthDay <= md && md <= lastMonthDay;
        return md >= firstMonthDay || md <= lastMonthDay;
    }
    int length() const
    {
        if (!recurs)
            return int(first.daysTo(last)) + 1;
        const QDate a(2001, firstMonthDay / 100, firstMonthDay % 100);
        const QDate b(2001, lastMonthDay / 100, lastMonthDay % 100);
        return int((a.daysTo(b) + 365) % 365) + 1;
    }
    // Chosen over other when both cover a date; a tie goes to the one added first.
    bool before(const DatePlan &other) const
    {
        if (recurs != other.recurs)
            return !recurs;
        if (length() != other.length())
            return length() < other.length();
        return recurs ? firstMonthDay < other.firstMonthDay : first < other.first;
    }
};

QString timeText(int second)
{
    return QTime(0, 0).addSecs(second).toString(QStringLiteral("H:mm:ss"));
}

class Simulation
{
public:
    Simulation(quint32 seed, int days) : m_seed(seed), m_days(days), m_rng(seed) {}

    // "" when every check held, else what went wrong first.
    QString run()
    {
        const QDate first(2025 + int(m_rng.bounded(6)), 1 + int(m_rng.bounded(12)), 1);
        m_f = std::make_unique<SchedulerFixture>(SchedulerFixture::at(first, "0:00:00.000"));
        makePlans();
        makeCalendar(first);
        makeDatePlans(first);
        m_currentPlan = Plans.at(0);
        m_f->setCurrentPlan(m_currentPlan);
        m_f->startScheduler();
        m_f->scheduler().dateChanged();
        m_snapshot = itemsFor(first, dayWeekday(first));

        for (int day = 0; day < m_days && m_failure.isEmpty(); ++day)
            runDay(first.addDays(day));
        return m_failure;
    }

    int plays() const { return m_checked; }
    int lockedDays() const { return m_lockedDays; }
    int failedPlays() const { return m_failedPlays; }
    int datePlanChanges() const { return m_datePlanChanges; }

private:
    void makePlans()
    {
        const QList<int> counts = {20 + int(m_rng.bounded(41)), int(m_rng.bounded(21)),
                                   85 + int(m_rng.bounded(8))};
        for (int p = 0; p < Plans.size(); ++p) {
            for (int i = 0; i < counts.at(p); ++i)
                addRecord(Plans.at(p), p == 2);
        }
        for (int i = int(m_rng.bounded(3)); i > 0; --i)
            addHoliday();
        for (const QString &plan :
             {QStringLiteral("夏季"), QStringLiteral("冬季"), QStringLiteral("考试")}) {
            m_f->database.addPlan(plan);
            m_datePlanNames << plan;
            for (int i = 5 + int(m_rng.bounded(20)); i > 0; --i)
                addRecord(plan, false);
        }
    }

    // A summer and a winter timetable (the winter one across New Year, so
    // April and October ring the current plan) and exam weeks, each in most runs.
    void makeDatePlans(const QDate &first)
    {
        if (m_rng.bounded(100) < 80)
            addRecurringPlan(QStringLiteral("夏季"), 501, 930);
        if (m_rng.bounded(100) < 80)
            addRecurringPlan(QStringLiteral("冬季"), 1101, 331);
        for (int i = int(m_rng.bounded(3)); i > 0; --i) {
            const QDate a = first.addDays(m_rng.bounded(m_days));
            addDatedPlan(QStringLiteral("考试"), a, a.addDays(m_rng.bounded(7)));
        }
    }

    static QString monthDayText(int md)
    {
        return QStringLiteral("%1月%2日").arg(md / 100).arg(md % 100);
    }

    void addRecurringPlan(const QString &plan, int firstMonthDay, int lastMonthDay)
    {
        if (m_f->database.periods().addPlanPeriod(
                {plan, 0, monthDayText(firstMonthDay), monthDayText(lastMonthDay)}) ==
            Database::Result::Done)
            m_datePlans.append({plan, true, firstMonthDay, lastMonthDay, {}, {}});
    }

    void addDatedPlan(const QString &plan, const QDate &a, const QDate &b)
    {
        const DatedHoliday days = DatedHoliday::between(plan, a, b);
        if (m_f->database.periods().addPlanPeriod({plan, a.year(), days.startdate, days.enddate}) ==
            Database::Result::Done)
            m_datePlans.append({plan, false, 0, 0, a, b});
    }

    // The plan of date: a dated period before a recurring one, then the
    // shorter, then the one that begins first, then the first added.
    QString planOn(const QDate &date) const
    {
        const DatePlan *chosen = nullptr;
        for (const DatePlan &period : m_datePlans) {
            if (period.covers(date) && (!chosen || period.before(*chosen)))
                chosen = &period;
        }
        return chosen ? chosen->plan : m_currentPlan;
    }

    // A plan named by a period renamed or deleted in the plan manager: its
    // periods go with it, and today's schedule is rebuilt.
    void changeDatePlan()
    {
        if (m_datePlans.isEmpty())
            return;
        const QString plan = m_datePlans.at(m_rng.bounded(m_datePlans.size())).plan;
        if (m_rng.bounded(2) == 0) {
            const QString renamed = QStringLiteral("新%1").arg(m_nextFile++);
            if (m_f->database.renamePlan(plan, renamed) != Database::Result::Done)
                return fail(QStringLiteral("could not rename ") + plan);
            for (DatePlan &period : m_datePlans) {
                if (period.plan == plan)
                    period.plan = renamed;
            }
            m_records.insert(renamed, m_records.take(plan));
            m_datePlanNames.replace(m_datePlanNames.indexOf(plan), renamed);
        } else {
            if (m_f->database.deletePlan(plan) != Database::Result::Done)
                return fail(QStringLiteral("could not delete ") + plan);
            m_datePlans.removeIf([&](const DatePlan &period) { return period.plan == plan; });
            m_records.remove(plan);
            m_datePlanNames.removeAll(plan);
        }
        ++m_datePlanChanges;
    }

    void addRecord(const QString &plan, bool everyDay)
    {
        Record record;
        record.plan = plan;
        do {
            const QList<Record> &others = m_records[plan];
            if (!others.isEmpty() && m_rng.bounded(100) < 30) // close behind another item
                record.second =
                    others.at(m_rng.bounded(others.size())).second + 1 + int(m_rng.bounded(3));
            else
                record.second = FirstSecond + int(m_rng.bounded(SecondsPerDay - 60 - FirstSecond));
        } while (record.second >= SecondsPerDay - 60 || secondTaken(plan, record.second));
        for (int w = 1; w <= 7; ++w) {
            if (everyDay || m_rng.bounded(100) < 60)
                record.weekdays << w;
        }
        record.file = m_f->soundFile(QStringLiteral("music/r%1.wav").arg(m_nextFile++));
        QString endtime;
        if (m_rng.bounded(100) < 30)
            endtime =
                timeText(qMin(record.second + 5 + int(m_rng.bounded(600)), SecondsPerDay - 1));
        if (!m_f->addRecord(plan, timeText(record.second), record.file, record.weekdays, endtime,
                            int(m_rng.bounded(101))))
            fail(QStringLiteral("could not store a record"));
        m_records[plan].append(record);
        m_byFile.insert(record.file, record);
    }

    bool secondTaken(const QString &plan, int second) const
    {
        for (const Record &other : m_records.value(plan)) {
            if (other.second == second)
                return true;
        }
        return false;
    }

    void deleteRecord(const QString &plan)
    {
        QList<Record> &records = m_records[plan];
        if (records.isEmpty())
            return;
        const Record record = records.takeAt(m_rng.bounded(records.size()));
        m_f->database.deleteRecord(plan, timeText(record.second), record.file);
    }

    void addHoliday()
    {
        const QDate a = QDate(2025, 1, 1).addDays(m_rng.bounded(365));
        const QDate b = a.addDays(m_rng.bounded(10));
        const Period period{a.month(), a.day(), b.year() == a.year() ? b.month() : 12,
                            b.year() == a.year() ? b.day() : 31};
        const QString name = QStringLiteral("假%1").arg(m_holidays.size());
        if (m_f->addHoliday(name,
                            QStringLiteral("%1月%2日").arg(period.firstMonth).arg(period.firstDay),
                            QStringLiteral("%1月%2日").arg(period.lastMonth).arg(period.lastDay)))
            m_holidays.append(period);
    }

    // Holiday periods of one year (some across New Year) and exchanged
    // working days, some of them on a holiday, spread over the simulated days.
    void makeCalendar(const QDate &first)
    {
        for (int i = 2 + int(m_rng.bounded(4)); i > 0; --i)
            addDatedHoliday(first.addDays(m_rng.bounded(m_days)));
        for (int i = 3 + int(m_rng.bounded(8)); i > 0; --i)
            addExchangedDay(first.addDays(m_rng.bounded(m_days)));
    }

    void addDatedHoliday(const QDate &a)
    {
        const QDate b = a.addDays(m_rng.bounded(10));
        const DatedHoliday period =
            DatedHoliday::between(QStringLiteral("年假%1").arg(m_datedHolidays.size()), a, b);
        if (m_f->database.calendar().addDatedHoliday(period) == Database::Result::Done)
            m_datedHolidays.append({a, b});
    }

    void addExchangedDay(const QDate &date)
    {
        const int weekday = 1 + int(m_rng.bounded(7));
        if (m_f->database.calendar().addExchangedDay({date, weekday}) == Database::Result::Done)
            m_exchanged.insert(date, weekday);
    }

    static int realWeekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }
    // The weekday whose records a build with weekday 0 uses on date.
    int dayWeekday(const QDate &date) const { return m_exchanged.value(date, realWeekday(date)); }

    // What a build on date for weekday plays, by the test's own reckoning.
    QList<Record> itemsFor(const QDate &date, int weekday) const
    {
        for (const Period &period : m_holidays) {
            if (period.covers(date))
                return {};
        }
        for (const QPair<QDate, QDate> &period : m_datedHolidays) {
            if (period.first <= date && date <= period.second)
                return {};
        }
        QList<Record> items;
        for (const Record &record : m_records.value(planOn(date))) {
            if (record.weekdays.contains(weekday))
                items.append(record);
        }
        std::sort(items.begin(), items.end(),
                  [](const Record &a, const Record &b) { return a.second < b.second; });
        return items.mid(0, 88);
    }

    void runDay(const QDate &date)
    {
        const bool quiet = m_rng.bounded(100) < 40;
        setLateness(quiet ? 0 : int(m_rng.bounded(3)));
        m_today = date;
        int lockedUntil = -1; // the second of the day another program let go of data.dat
        if (date != m_f->clock.currentDate()) {
            std::unique_ptr<DataFileLock> lock;
            if (m_rng.bounded(100) < 12) {
                // Held from just before midnight into the new day.
                lock = std::make_unique<DataFileLock>(m_f->state.DataPath);
                if (!lock->hold())
                    fail(QStringLiteral("could not lock data.dat"));
            }
            advanceTo(SchedulerFixture::at(date, "0:00:00").addMSecs(m_rng.bounded(1000)));
            m_f->scheduler().dateChanged();
            m_snapshot = itemsFor(date, dayWeekday(date));
            if (lock) {
                if (!m_f->scheduler().isWaitingForData())
                    fail(date.toString(Qt::ISODate) + " was built from a file it could not read");
                lockedUntil = 1 + int(m_rng.bounded(m_rng.bounded(2) ? 30 : 3600));
                advanceTo(SchedulerFixture::at(date, "0:00:00")
                              .addMSecs(lockedUntil * 1000LL + m_rng.bounded(1000)));
                lock->release();
                ++m_lockedDays;
            }
        }
        const QList<Record> expected = m_snapshot;
        const int playsBefore = m_checked;

        QList<qint64> events; // milliseconds of the day, after any lock
        if (!quiet) {
            for (int i = int(m_rng.bounded(8)); i > 0; --i) {
                const qint64 ms = eventTime();
                if (ms > (lockedUntil + 1) * 1000LL)
                    events << ms;
            }
            std::sort(events.begin(), events.end());
        }
        for (const qint64 ms : std::as_const(events)) {
            if (!m_failure.isEmpty())
                return;
            advanceTo(SchedulerFixture::at(date, "0:00:00").addMSecs(ms));
            disturb(date);
        }
        advanceTo(SchedulerFixture::at(date, "23:59:59.999"));

        if (quiet && m_failure.isEmpty())
            checkEveryItemPlayed(expected, playsBefore, lockedUntil + RetryMargin);
    }

    // Half of the disturbances fall within two seconds of an item's start.
    qint64 eventTime()
    {
        if (!m_snapshot.isEmpty() && m_rng.bounded(2) == 0) {
            const Record &near = m_snapshot.at(m_rng.bounded(m_snapshot.size()));
            return qBound<qint64>(1000, near.second * 1000LL + m_rng.bounded(4000) - 2000,
                                  (SecondsPerDay - 120) * 1000LL);
        }
        return 1000 + m_rng.bounded((SecondsPerDay - 120) * 1000);
    }

    void disturb(const QDate &date)
    {
        BellScheduler &s = m_f->scheduler();
        switch (m_rng.bounded(8)) {
        case 0:
        case 1: { // the pause button
            const bool resuming = !s.status()->isRunning();
            s.pauseresume();
            if (resuming)
                m_snapshot = itemsFor(date, dayWeekday(date));
            break;
        }
        case 2: // the settings window's OK
            s.loadtoday(0);
            m_snapshot = itemsFor(date, dayWeekday(date));
            break;
        case 3: { // a temporary weekday switch, answered Yes or No
            const int n = 1 + int(m_rng.bounded(7));
            const bool yes = m_rng.bounded(4) != 0;
            m_f->prompter.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
            s.lingshidiao(n, WeekdayNames.at(n - 1));
            if (yes)
                m_snapshot = itemsFor(date, n);
            break;
        }
        case 4: { // the program is closed and started again
            m_f->stopScheduler();
            advanceTo(m_f->clock.now().addMSecs(1000 + m_rng.bounded(30000)));
            m_f->startScheduler().dateChanged();
            m_snapshot = itemsFor(date, dayWeekday(date));
            break;
        }
        case 5: // another plan made current in the plan manager
            m_currentPlan = Plans.at(m_rng.bounded(Plans.size()));
            m_f->setCurrentPlan(m_currentPlan);
            s.loadtoday(0);
            m_snapshot = itemsFor(date, dayWeekday(date));
            break;
        case 6: // a record of the current plan added or deleted while the clock runs
            if (m_rng.bounded(2) == 0)
                addRecord(m_currentPlan, false);
            else
                deleteRecord(m_currentPlan);
            if (s.scheduleClock()->interval() > 0) {
                s.loadtoday(0);
                m_snapshot = itemsFor(date, dayWeekday(date));
            }
            break;
        default: // a holiday, an exchanged day or a plan by date changed, then the OK
            switch (m_rng.bounded(5)) {
            case 0:
                addHoliday();
                break;
            case 1:
                addDatedHoliday(date.addDays(m_rng.bounded(5)));
                break;
            case 2:
                if (!m_datePlanNames.isEmpty())
                    addDatedPlan(m_datePlanNames.at(m_rng.bounded(m_datePlanNames.size())),
                                 date.addDays(m_rng.bounded(3)),
                                 date.addDays(3 + m_rng.bounded(5)));
                break;
            case 3:
                changeDatePlan();
                break;
            default:
                addExchangedDay(date.addDays(m_rng.bounded(3)));
                break;
            }
            s.loadtoday(0);
            m_snapshot = itemsFor(date, dayWeekday(date));
            break;
        }
    }

    // 0 on time; 1 up to 150 ms late; 2 up to 900 ms late, now and then stalled for seconds.
    void setLateness(int mode)
    {
        if (mode == 0) {
            m_f->clock.lateness = nullptr;
            return;
        }
        m_f->clock.lateness = [this, mode] {
            if (mode == 1)
                return int(m_rng.bounded(151));
            if (m_rng.bounded(100) == 0)
                return 2000 + int(m_rng.bounded(3000));
            return int(m_rng.bounded(901));
        };
    }

    void advanceTo(const QDateTime &moment)
    {
        m_f->virtualClock.advanceTo(moment);
        checkNewPlays();
    }

    void checkNewPlays()
    {
        const QList<SchedulerFixture::Play> &plays = m_f->plays;
        const int checkedBefore = m_checked;
        for (; m_checked < plays.size() && m_failure.isEmpty(); ++m_checked) {
            const SchedulerFixture::Play &play = plays.at(m_checked);
            const QString when = play.at.toString(QStringLiteral("yyyy-MM-dd H:mm:ss.zzz"));
            if (!m_byFile.contains(play.file)) {
                fail(when + " played an unknown file " + play.file);
                return;
            }
            const Record &record = m_byFile.value(play.file);
            if (play.at.date() != m_today ||
                play.at.time().msecsSinceStartOfDay() / 1000 != record.second)
                fail(when + " played the item of " + timeText(record.second));
            else if (!contains(m_snapshot, play.file))
                fail(when + " played an item that is not today's: " + play.file);
            else if (m_played.contains({m_today, play.file}))
                fail(when + " played " + timeText(record.second) + " a second time");
            m_played.insert({m_today, play.file});
        }
        const qsizetype files = m_f->player.calls.filter(QStringLiteral("setFile(")).size();
        if (m_failure.isEmpty() && files != plays.size())
            fail(QStringLiteral("the player was given %1 files for %2 marked plays")
                     .arg(files)
                     .arg(plays.size()));
        if (m_failure.isEmpty() && m_checked > checkedBefore && m_rng.bounded(4) == 0)
            failLatestPlay();
    }

    // The player reports that the latest play made no sound: its row says so,
    // one line is logged, and nothing plays again or out of its second.
    void failLatestPlay()
    {
        const SchedulerFixture::Play &play = m_f->plays.constLast();
        const int linesBefore = m_f->logCount(QStringLiteral(" 播放出错："));
        m_f->player.fail(QStringLiteral("无法打开声音输出"));
        if (m_f->scheduler().todayList()->status(play.row) != TodayList::failed())
            fail(play.at.toString(QStringLiteral("yyyy-MM-dd H:mm:ss")) +
                 " failed, yet its row reads " + m_f->scheduler().todayList()->status(play.row));
        else if (m_f->logCount(QStringLiteral(" 播放出错：")) != linesBefore + 1)
            fail(QStringLiteral("a failed play was not logged once"));
        ++m_failedPlays;
    }

    static bool contains(const QList<Record> &items, const QString &file)
    {
        return std::any_of(items.begin(), items.end(),
                           [&](const Record &record) { return record.file == file; });
    }

    // Every item from the second fromSecond on (after a lock is let go and
    // read again) played.
    void checkEveryItemPlayed(const QList<Record> &expected, int playsBefore, int fromSecond)
    {
        QSet<QString> played;
        for (int i = playsBefore; i < m_f->plays.size(); ++i)
            played.insert(m_f->plays.at(i).file);
        for (int i = 0; i < expected.size(); ++i) {
            if (expected.at(i).second < fromSecond)
                continue;
            const bool spaced = i == 0 || expected.at(i).second - expected.at(i - 1).second >= 2;
            if (spaced && !played.contains(expected.at(i).file)) {
                fail(m_today.toString(Qt::ISODate) + " (a quiet day) never played " +
                     timeText(expected.at(i).second));
                return;
            }
        }
    }

    void fail(const QString &what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("seed %1: %2").arg(m_seed).arg(what);
    }

    quint32 m_seed;
    int m_days;
    QRandomGenerator m_rng;
    std::unique_ptr<SchedulerFixture> m_f;
    QHash<QString, QList<Record>> m_records;
    QHash<QString, Record> m_byFile;
    QList<Period> m_holidays;
    QList<QPair<QDate, QDate>> m_datedHolidays;
    QHash<QDate, int> m_exchanged;
    QList<DatePlan> m_datePlans;
    QStringList m_datePlanNames; // the plans that periods may name, as they exist now
    int m_datePlanChanges = 0;
    QString m_currentPlan;
    QList<Record> m_snapshot; // what the last build holds, by the test's reckoning
    QDate m_today;
    QSet<QPair<QDate, QString>> m_played;
    int m_checked = 0;
    int m_failedPlays = 0;
    int m_nextFile = 0;
    int m_lockedDays = 0;
    QString m_failure;
};

} // namespace

class TestDaySimulation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void simulate_data();
    void simulate();
};

void TestDaySimulation::initTestCase()
{
    // The simulation writes data.dat and bell.ini often; keep them in memory when we can.
    if (QDir(QStringLiteral("/dev/shm")).exists())
        qputenv("TMPDIR", "/dev/shm");
    // A read of a locked data.dat fails at once instead of waiting for it.
    SqlConnection::setBusyTimeout(20);
}

void TestDaySimulation::simulate_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("days");

    if (qEnvironmentVariableIsSet("BELL_SIM_SEED")) {
        const quint32 seed = qEnvironmentVariable("BELL_SIM_SEED").toUInt();
        const int days = qEnvironmentVariableIntValue("BELL_SIM_DAYS");
        QTest::addRow("seed %u", seed) << seed << (days > 0 ? days : 365);
        return;
    }
    QTest::addRow("a year, seed 20260302") << quint32(20260302) << 365;
    for (int i = 0; i < 3; ++i) {
        const quint32 seed = QRandomGenerator::global()->generate();
        QTest::addRow("two months, seed %u", seed) << seed << 61;
    }
}

void TestDaySimulation::simulate()
{
    QFETCH(quint32, seed);
    QFETCH(int, days);

    Simulation simulation(seed, days);
    const QString failure = simulation.run();
    QVERIFY2(failure.isEmpty(),
             qPrintable(failure + QStringLiteral(" (repeat with BELL_SIM_SEED=%1 BELL_SIM_DAYS=%2)")
                                      .arg(seed)
                                      .arg(days)));
    qInfo("seed %u: %d days (%d with data.dat locked over midnight), %d plays checked, %d of "
          "them failed, %d plans by date renamed or deleted",
          seed, days, simulation.lockedDays(), simulation.plays(), simulation.failedPlays(),
          simulation.datePlanChanges());
}

QTEST_GUILESS_MAIN(TestDaySimulation)
#include "tst_daysimulation.moc"
