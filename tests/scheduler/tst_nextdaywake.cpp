// The end of the school day arms the wake alarm through the helper's test
// build, whose clock is a file in a scratch root; what the log says.
#include "scheduler/nextdaywake.h"
#include "schedulerfixture.h"
#include "system/wakealarm.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate Tuesday(2026, 12, 15);

// The placeholder keeps a file that does not exist apart from one that exists but is empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestNextDayWake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts show a local time while the alarm file holds seconds since the epoch.
    // With the zone fixed, 7:35 means the same moment in both on any machine.
    void initTestCase() { qputenv("TZ", "UTC"); } // the fixture's day is in UTC

    // Wednesday's first bell is at 7:50:00. With the default lead of 15 minutes the machine wakes
    // at 7:35; a lead of 30 replaces the default and gives 7:20, which is 15 * 60 seconds earlier
    // in the file.
    void armsAtTheEndOfTheDay_data()
    {
        QTest::addColumn<QString>("lead");   // cs/wakelead, "" unset
        QTest::addColumn<QString>("off");    // cs/nowake
        QTest::addColumn<bool>("clock");     // the machine has a wake alarm
        QTest::addColumn<bool>("allowed");   // polkit lets the helper run
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QByteArray>("alarm"); // the wakealarm file afterwards
        const qint64 wake = QDateTime(QDate(2026, 12, 16), QTime(7, 35), Qt::UTC).toSecsSinceEpoch();
        QTest::newRow("default lead") << "" << "" << true << true << true
                                      << "下次自动开机：2026年12月16日 7:35" << QByteArray::number(wake) + '\n';
        QTest::newRow("half an hour") << "30" << "0" << true << true << true
                                      << "下次自动开机：2026年12月16日 7:20"
                                      << QByteArray::number(wake - 15 * 60) + '\n';
        // A lead that does not parse is treated like one that is not set, so a typing error does
        // not cost the wake-up.
        QTest::newRow("not a number: default") << "soon" << "" << true << true << true
                                               << "下次自动开机：2026年12月16日 7:35"
                                               << QByteArray::number(wake) + '\n';
        // Switching the wake off still runs the helper: the old alarm has to be overwritten with
        // 0, or the machine would start anyway.
        QTest::newRow("不自动开机 clears it") << "" << "1" << true << true << false
                                         << "不自动开机（选项“不自动开机”已勾选）" << QByteArray("0\n");
        // The alarm file must not be created where there was none.
        QTest::newRow("no wake alarm in this machine")
            << "" << "" << false << true << false
            << "无法设置自动开机：this machine has no real-time clock wake alarm (/sys/class/rtc/rtc0/wakealarm)"
            << QByteArray("(missing)");
        // The helper never runs, so the alarm set earlier, 1, is left as it was.
        QTest::newRow("polkit refuses") << "" << "" << true << false << false
                                        << "无法设置自动开机：系统没有允许设置开机时间（polkit）"
                                        << QByteArray("1\n");
    }

    // Runs the real helper as a separate process against a scratch directory, then checks the
    // signal, the log and the alarm file it leaves behind.
    void armsAtTheEndOfTheDay()
    {
        QFETCH(QString, lead);
        QFETCH(QString, off);
        QFETCH(bool, clock);
        QFETCH(bool, allowed);
        QFETCH(bool, done);
        QFETCH(QString, said);
        QFETCH(QByteArray, alarm);
        const QString helper = qEnvironmentVariable("BELL_HELPER");
        if (helper.isEmpty())
            QSKIP("BELL_HELPER (the helper's test build) is not set");

        SchedulerFixture f(SchedulerFixture::at(Tuesday, QStringLiteral("16:00:00")));
        f.setCurrentPlan(QStringLiteral("平时"));
        // Weekday numbers start with Sunday as 1, so 2 to 6 is Monday to Friday and covers the
        // Wednesday after the test's day.
        QVERIFY(f.addRecord(QStringLiteral("平时"), QStringLiteral("7:50:00"), QStringLiteral("bell1"),
                            {2, 3, 4, 5, 6}));
        // An empty column leaves the key out of the settings altogether, which is how the default
        // is reached.
        if (!lead.isEmpty())
            f.settings.writeini(QStringLiteral("cs"), NextDayWake::leadKey(), lead);
        if (!off.isEmpty())
            f.settings.writeini(QStringLiteral("cs"), NextDayWake::offKey(), off);
        f.startScheduler().loadtoday(0); // reads the current plan, as at a start

        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("sys/class/rtc/rtc0/wakealarm"));
        // The old alarm value of 1 lets the test tell a rewritten file from an untouched one. The
        // QFile closes at the end of this block, so the value is on disk before the helper starts.
        if (clock) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("1\n") == 2);
        }
        // The helper inherits both variables, so they must be set before arm() starts it. They
        // give it the scratch root in place of / and the fixture's 16:00:00 in place of the real
        // time.
        qputenv("ZORVANE_HELPER_ROOT", root.path().toUtf8());
        qputenv("ZORVANE_HELPER_NOW",
                QByteArray::number(SchedulerFixture::at(Tuesday, QStringLiteral("16:00:00")).toSecsSinceEpoch()));
        // The refusal is played by a shell that exits with 126 at once. The word after the -c
        // script only becomes the shell's $0, so pkexec itself is not run.
        WakeAlarm wakeAlarm(allowed ? QStringList{helper}
                                    : QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                  QStringLiteral("exit 126"), QStringLiteral("pkexec")});
        NextDayWake wake(f.context, &wakeAlarm);
        QSignalSpy settled(&wake, &NextDayWake::settled);
        wake.arm();
        // The helper is a real process that the virtual clock does not drive, so this waits in
        // real time, for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 20000);
        // The text is compared before the flag, so a failing run reports the reason it was given.
        QCOMPARE(settled.at(0).at(1).toString(), said);
        QCOMPARE(settled.at(0).at(0).toBool(), done);
        QCOMPARE(f.logCount(said), 1);
        QCOMPARE(readAll(file), alarm);
    }
};

QTEST_GUILESS_MAIN(TestNextDayWake)
#include "tst_nextdaywake.moc"
