#include "belldayfolder.h"
#include "data/database.h"
#include "scheduler/bellscheduler.h"
#include "soundrecorder.h"
#include "threadrights.h"

#include <QDir>
#include <QTest>

#include <algorithm>

#include <sched.h>
#include <sys/resource.h>

namespace {

constexpr double Audible = -40; // dBFS; the tones play at about -9
constexpr int LeadSeconds = 10; // time for the program to start before the first bell
constexpr double ToneHz = 1320; // told apart from the sounds of other tests on the sink

// The first stretch of our tone in the recording from fromMs on, or Never.
qint64 toneOnset(const SoundRecorder &recorder, qint64 fromMs, qint64 toMs)
{
    for (const SoundRecorder::Segment &segment : recorder.segments(fromMs, toMs, Audible)) {
        if (qAbs(segment.frequencyHz - ToneHz) < 30)
            return segment.startMs;
    }
    return SoundRecorder::Never;
}

// The threads of a running program by name.
QMultiMap<QString, int> threadsOf(qint64 pid)
{
    QMultiMap<QString, int> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly))
            threads.insert(QString::fromUtf8(name.readAll().trimmed()), task.toInt());
    }
    return threads;
}

} // namespace

// The real program on a real program folder rings the current plan's bells,
// heard through the null sink of the test's sound server.
class TestBellDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachBellSoundsInItsOwnSecond();
    void exchangedDayRingsTheWeekdayItFollows();

private:
    void ringsEachInItsSecond(const BellDayFolder &folder, SoundRecorder &recorder,
                              const QList<QTime> &times);
};

void TestBellDay::eachBellSoundsInItsOwnSecond()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QList<QTime> times = BellDayFolder::startTimes(2, LeadSeconds, 4);
    QVERIFY2(folder.writeDay(QStringLiteral("夏季作息"), times, 1000, ToneHz),
             qPrintable(folder.errorString()));
    ringsEachInItsSecond(folder, recorder, times);
}

// Today is an exchanged working day that follows another weekday: the plan's
// records of that weekday ring today, each in its second.
void TestBellDay::exchangedDayRingsTheWeekdayItFollows()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QDate today = QDate::currentDate();
    const int followed = BellScheduler::weekdayNumber(today) % 7 + 1; // the next weekday
    const QList<QTime> times = BellDayFolder::startTimes(2, LeadSeconds, 4);
    QVERIFY2(folder.writeDay(QStringLiteral("调休作息"), times, 1000, ToneHz, followed),
             qPrintable(folder.errorString()));
    {
        Database database(folder.filePath(QStringLiteral("data.dat")));
        QVERIFY(database.open());
        QCOMPARE(database.calendar().addExchangedDay({today, followed}), Database::Result::Done);
    }
    ringsEachInItsSecond(folder, recorder, times);
}

void TestBellDay::ringsEachInItsSecond(const BellDayFolder &folder, SoundRecorder &recorder,
                                       const QList<QTime> &times)
{
    const auto program = folder.launch();
    QVERIFY(program->waitForStarted());
    QVERIFY2(folder.waitForStartUp(), "the program did not start");
    QVERIFY2(QTime::currentTime() < times.first().addSecs(-1),
             "the program started too late for the first bell");

    const qint64 now = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(now);
    const auto recorderMs = [&](const QTime &time) {
        return now + wallNow.msecsTo(QDateTime(wallNow.date(), time));
    };
    for (const QTime &time : times) {
        // From 1.5 s before the bell: the previous one-second tone has ended by then.
        const qint64 second = recorderMs(time);
        const qint64 wait = std::max<qint64>(0, second - SoundRecorder::nowMs()) + 5000;
        QVERIFY(recorder.waitUntilRecorded(second + 1500, int(wait)));
        const qint64 onset = toneOnset(recorder, second - 1500, second + 1500);
        QVERIFY2(onset != SoundRecorder::Never,
                 qPrintable(QStringLiteral("no bell heard at ") + time.toString()));
        const QTime heard = recorder.wallClockAt(onset).time();
        QVERIFY2(
            heard >= time && heard < time.addSecs(1),
            qPrintable(QStringLiteral("the bell of %1 was heard at %2")
                           .arg(time.toString(), heard.toString(QStringLiteral("H:mm:ss.zzz")))));
    }
    QCOMPARE(program->state(), QProcess::Running);
    if (mayRaiseThreadPriority()) {
        // The schedule clock's thread and the player's thread run raised.
        const QMultiMap<QString, int> threads = threadsOf(program->processId());
        QCOMPARE(::getpriority(PRIO_PROCESS, id_t(program->processId())), -11);
        QVERIFY(threads.contains(QStringLiteral("player")));
        for (const int player : threads.values(QStringLiteral("player")))
            QCOMPARE(::sched_getscheduler(player), SCHED_RR);
    }
    program->kill();
    QVERIFY(program->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestBellDay)
#include "tst_bellday.moc"
