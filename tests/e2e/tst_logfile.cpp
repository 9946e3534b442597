// The real program keeps its log in daily files beside it: the day's lines
// are still there after a restart, files older than 90 days go at start, and
// files that are missing (a bell's, an item's) are warned about at start.

#include "belldayfolder.h"
#include "data/database.h"
#include "data/schedulerecord.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

// Gives a path relative to the program folder; callers pass it through folder.filePath before
// opening or checking the file.
QString logName(const QDate &date)
{
    return QStringLiteral("log/") + date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
}

// A file that cannot be opened reads as empty text, so a poll that runs before the log exists
// finds no match and goes on waiting.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Looks every 50 ms and once more after the deadline, so a condition that comes true during the
// last sleep still counts.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QThread::msleep(50);
    }
    return done();
}

// Writes straight into the plan database, so it is called before the program is launched. Anything
// but Done, or a database that does not open, gives false.
bool addRecord(const QString &dataPath, const QString &plan, const QTime &time,
               const QString &target)
{
    Database database(dataPath);
    if (!database.open())
        return false;
    ScheduleRecord record;
    record.plan = plan;
    record.playtime = time.toString(QStringLiteral("H:mm:ss"));
    record.playname = target;
    record.volu = 100;
    // The record is marked for today's weekday, so that it belongs to the day the program loads.
    record.setPlaysOn(BellScheduler::weekdayNumber(QDate::currentDate()), true);
    return database.addRecord(record) == Database::Result::Done;
}

// Killed, not asked to quit: lines read from the log afterwards must have reached the file while
// the program was still running.
void stop(QProcess &program)
{
    program.kill();
    program.waitForFinished(10000);
}

} // namespace

// Each slot builds a BellDayFolder of its own, so the log files of one test never reach the other.
class TestLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesOutliveARestartAndOldFilesGo();
    void anUnwritableLogFolderCostsNothing();
};

// Starts the program twice on one folder. The first start must clear old logs and warn of the
// missing item; the second must append to the same daily file and also warn of a bell file removed
// in between.
void TestLogFile::linesOutliveARestartAndOldFilesGo()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QString plan = QStringLiteral("作息");
    // The one bell lies 1800 seconds, half an hour, ahead, well beyond the time the waits below
    // allow.
    QVERIFY2(folder.writeDay(plan, BellDayFolder::startTimes(1, 1800, 1)),
             qPrintable(folder.errorString()));
    const QString missingItem = QStringLiteral("music\\缺失的铃声.wav");
    QVERIFY(addRecord(folder.filePath("data.dat"), plan, QTime::currentTime().addSecs(2400),
                      missingItem));

    const QDate today = QDate::currentDate();
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("log")));
    // The ages sit on both sides of the limit: a file of exactly 90 days must already go, one of
    // 89 must stay.
    const QList<int> agesInDays = {120, 90, 89, 1};
    for (int age : agesInDays) {
        QFile old(folder.filePath(logName(today.addDays(-age))));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("8:00:00:铃声播放成功！\n");
    }
    // Not named after a date, so the clearing of old logs must leave it alone.
    QFile notes(folder.filePath(QStringLiteral("log/notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    const QString todayLog = folder.filePath(logName(today));
    const QString itemLine = missingItem + QStringLiteral(" 不存在，到时将无法播放！");
    {
        const auto program = folder.launch();
        QVERIFY(program->waitForStarted());
        // The warning also serves as the sign that old logs have been cleared: the checks after
        // the stop look once and do not wait.
        QVERIFY2(waitFor([&] { return readText(todayLog).contains(itemLine); }),
                 qPrintable(readText(todayLog)));
        stop(*program);
    }
    QVERIFY(!QFile::exists(folder.filePath(logName(today.addDays(-120)))));
    QVERIFY(!QFile::exists(folder.filePath(logName(today.addDays(-90)))));
    QVERIFY(QFile::exists(folder.filePath(logName(today.addDays(-89)))));
    QVERIFY(QFile::exists(folder.filePath(logName(today.addDays(-1)))));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("log/notes.txt"))));

    // The first start wrote the ten default bells; take one bell's file away.
    IniFile settings(folder.filePath(QStringLiteral("bell.ini")));
    // The path is taken from bell.ini, where it is stored relative to the program folder.
    const QString bell2 = settings.readini(QStringLiteral("music"), QStringLiteral("bell2"));
    QVERIFY(!bell2.isEmpty());
    QVERIFY(QFile::remove(folder.filePath(bell2)));
    {
        const auto program = folder.launch();
        QVERIFY(program->waitForStarted());
        const QString bellLine = QStringLiteral(" 不存在，到时将无法播放！");
        QVERIFY2(waitFor([&] {
                     const QString text = readText(todayLog);
                     // Two item lines are needed, one from each start. A log begun anew at the
                     // restart would hold only one, and the wait would run out. The bell is
                     // matched by file name alone, whatever folder the line puts before it.
                     return text.count(itemLine) == 2 &&
                            text.contains(QFileInfo(bell2).fileName() + bellLine);
                 }),
                 qPrintable(readText(todayLog)));
        stop(*program);
    }
    // Each line as it was written: the time, "：", the target and the words.
    const QStringList lines = readText(todayLog).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Counted again once the program has ended, so a further repeat of the warning would show.
    QCOMPARE(lines.filter(itemLine).size(), 2);
    for (const QString &line : lines.filter(itemLine))
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d：")).match(line).hasMatch(),
            qPrintable(line));
}

// Start-up must complete although no log line can be stored, so progress is followed through
// waitForStartUp instead of the log text used by the other test.
void TestLogFile::anUnwritableLogFolderCostsNothing()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    BellDayFolder folder;
    QVERIFY(folder.writeDay(QStringLiteral("作息"), BellDayFolder::startTimes(1, 1800, 1)));
    // A file where the log folder should be: nothing can be written under it.
    QFile blocker(folder.filePath(QStringLiteral("log")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto program = folder.launch();
    QVERIFY(program->waitForStarted());
    QVERIFY(folder.waitForStartUp());
    QThread::msleep(1500);
    QCOMPARE(program->state(), QProcess::Running);
    stop(*program);
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
