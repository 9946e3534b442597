// Files that are gone are found when today's schedule is built, not when they
// are due: one log line for each of the ten bells and each of today's items
// whose file or folder does not exist, and the item's row in red until it
// plays. No message box.

#include "scheduler/bellscheduler.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QFile>
#include <QTest>

namespace {

const QString Plan = QStringLiteral("日常");
const QList<int> EveryDay = {1, 2, 3, 4, 5, 6, 7};
const QDate Monday(2026, 3, 2);
const QDate Tuesday(2026, 3, 3);

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

// The whole log line with its line end, because the tests compare the complete log text. The time
// is that of the check, not of the item: a day built at 7:00:00 logs 7:00:00 for an item due at
// 8:00:00.
QString missingLine(const QString &time, const QString &target)
{
    return time + QStringLiteral("：") + target + QStringLiteral(" 不存在，到时将无法播放！\r\n");
}

} // namespace

class TestMissingFiles final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachMissingTargetIsWarnedOnce_data();
    void eachMissingTargetIsWarnedOnce();
    void missingBellWarnedOnceAndItsRowsRed();
    void rowStaysRedUntilItPlays();
    void everyRebuildWarnsAgain();
};

// The target is written as a record holds it, while the second column is a path in the scratch
// tree. They differ where the scheduler has to translate: backslashes become directory separators,
// a trailing backslash means a folder, and arguments after a program are no part of its name.
void TestMissingFiles::eachMissingTargetIsWarnedOnce_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("made"); // what the test creates; "" nothing
    QTest::addColumn<bool>("missing");

    QTest::newRow("sound file there") << "music/a.wav"
                                      << "music/a.wav" << false;
    QTest::newRow("sound file gone") << "music/a.wav"
                                     << "" << true;
    QTest::newRow("Windows path gone") << "music\\上课.wav"
                                       << "" << true;
    QTest::newRow("Windows path there") << "music\\上课.wav"
                                        << "music/上课.wav" << false;
    // The file inside is made only so that the folder exists.
    QTest::newRow("folder there") << "歌曲\\"
                                  << "歌曲/x.mp3" << false;
    QTest::newRow("folder gone") << "歌曲\\"
                                 << "" << true;
    QTest::newRow("program there, arguments cut") << "run.sh /q"
                                                  << "run.sh" << false;
    // The program is looked up without its arguments, but the log line shows the target as
    // recorded, "run.sh /q".
    QTest::newRow("program gone") << "run.sh /q"
                                  << "" << true;
    QTest::newRow("a file we cannot play is still there") << "readme.txt"
                                                          << "readme.txt" << false;
}

// One item under test at 8:00:00 and one at 9:00:00 whose file exists, so a check that marks the
// wrong row, or every row, fails.
void TestMissingFiles::eachMissingTargetIsWarnedOnce()
{
    QFETCH(QString, target);
    QFETCH(QString, made);
    QFETCH(bool, missing);

    SchedulerFixture f(at(Monday, "7:00:00"));
    f.setCurrentPlan(Plan);
    if (!made.isEmpty())
        f.tree.file(made);
    f.addRecord(Plan, "8:00:00", target, EveryDay);
    f.addRecord(Plan, "9:00:00", f.soundFile("music/there.wav"), EveryDay);
    f.startScheduler().dateChanged();

    // Compares the entire log, so where the target exists nothing may be logged for the ten bells
    // or the second item either.
    QCOMPARE(f.log.text(), missing ? missingLine("7:00:00", target) : QString());
    const TodayList &list = *f.scheduler().todayList();
    QCOMPARE(list.isMissing(1), missing);
    QVERIFY(!list.isMissing(2));
    // Items count from 1 and model rows from 0: row 0 is the item isMissing(1) asks about.
    QCOMPARE(list.data(list.index(0, 3), TodayList::AlertRole).toBool(), missing);
    QVERIFY(f.prompter.shown.isEmpty());
}

// Two items ring the same missing bell. Both rows turn red, but the log has a single line, because
// the file is reported for the bell and not again for each item using it.
void TestMissingFiles::missingBellWarnedOnceAndItsRowsRed()
{
    SchedulerFixture f(at(Monday, "7:00:00"));
    f.setCurrentPlan(Plan);
    const QString bell3 = f.tree.path(QStringLiteral("bells/3.wav"));
    // The fixture has already created this file; if the removal failed, the rest of the test would
    // prove nothing.
    QVERIFY(QFile::remove(bell3));
    f.setBell(3, QStringLiteral("下课"), bell3, true);
    f.setBell(4, QStringLiteral("空"), QString(), true); // no file named: nothing to miss
    f.addRecord(Plan, "8:00:00", "bell3", EveryDay);
    f.addRecord(Plan, "9:00:00", "bell3", EveryDay);
    f.addRecord(Plan, "10:00:00", "bell1", EveryDay);
    f.startScheduler().dateChanged();

    // The line names the bell's file, not the "bell3" written in the records.
    QCOMPARE(f.log.text(), missingLine("7:00:00", bell3));
    const TodayList &list = *f.scheduler().todayList();
    QVERIFY(list.isMissing(1));
    QVERIFY(list.isMissing(2));
    QVERIFY(!list.isMissing(3));
}

// The missing mark is set when the day is built. One file turns up before its item is due and the
// other never does, which separates the row that played from the row that could not.
void TestMissingFiles::rowStaysRedUntilItPlays()
{
    SchedulerFixture f(at(Monday, "7:00:00"));
    f.setCurrentPlan(Plan);
    // The bare path is recorded without creating the file, unlike the tests that pass the result
    // of soundFile().
    f.addRecord(Plan, "8:00:00", "music/late.wav", EveryDay);
    f.addRecord(Plan, "9:00:00", "music/never.wav", EveryDay);
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    const TodayList &list = *s.todayList();
    QVERIFY(list.isMissing(1));
    QVERIFY(list.isMissing(2));

    // Copied in before it is due: it plays, and its row is an ordinary played row.
    f.virtualClock.advanceTo(at(Monday, "7:30:00"));
    // Creates the file half an hour before the item is due, with no rebuild in between, so the
    // item has to play although it was marked missing.
    f.soundFile("music/late.wav");
    f.virtualClock.advanceTo(at(Monday, "9:30:00"));
    QCOMPARE(list.status(1), TodayList::played());
    QVERIFY(!list.isMissing(1));
    QVERIFY(list.isMissing(2)); // never played: still red
    // An item that came due without its file gets no status text; the red row alone shows what
    // happened.
    QCOMPARE(list.status(2), QString());
}

// Warnings are not remembered between builds: dateChanged() and loadtoday() each build the day, so
// the same missing file is logged twice on Monday.
void TestMissingFiles::everyRebuildWarnsAgain()
{
    SchedulerFixture f(at(Monday, "7:00:00"));
    f.setCurrentPlan(Plan);
    f.addRecord(Plan, "8:00:00", "gone.mp3", EveryDay);
    BellScheduler &s = f.startScheduler();
    s.dateChanged();
    s.loadtoday(0); // another window changed today's plan
    QCOMPARE(f.log.text(), missingLine("7:00:00", "gone.mp3").repeated(2));
    // Half a second past midnight still logs as 0:00:00, since the line shows whole seconds.
    f.virtualClock.advanceTo(at(Tuesday, "0:00:00.500"));
    s.dateChanged(); // the log starts empty each day
    QCOMPARE(f.log.text(), missingLine("0:00:00", "gone.mp3"));
}

QTEST_GUILESS_MAIN(TestMissingFiles)
#include "tst_missingfiles.moc"
