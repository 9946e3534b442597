// "无人值守检查" on a prepared program folder and a scratch root (its clock's
// wake alarm a file): everything ready gives green lines only; one thing of
// each kind wrong gives each red line with how to fix it.
#include "schedulerfixture.h"
#include "settings/zonetable.h"
#include "startup/unattendedcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests run at 16:00 on this day, after the 7:50 bell, so the next ring is on Wednesday 16
// December.
const QDate Tuesday(2026, 12, 15);

// Creates missing parent folders first, since opening a file does not. A short write counts as
// failure, and the file is closed on return, so the path can be read straight away.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestUnattendedCheck : public QObject
{
    Q_OBJECT

    // A bell day whose plan rings at 7:50 on school days, bell1 a real file.
    struct Fixture
    {
        // Prepares a folder in which all checks pass; a test then spoils just the part it is
        // about.
        Fixture() : day(SchedulerFixture::at(Tuesday, QStringLiteral("16:00:00")))
        {
            day.setCurrentPlan(QStringLiteral("平时"));
            day.setBell(1, QStringLiteral("上课"), day.soundFile(QStringLiteral("music/上课.wav")),
                        true);
            // Weekdays count from 1 for Sunday, so 2 to 6 are Monday to Friday.
            day.addRecord(QStringLiteral("平时"), QStringLiteral("7:50:00"),
                          QStringLiteral("bell1"), {2, 3, 4, 5, 6});
            day.settings.writeini(QStringLiteral("cs"), QStringLiteral("auto"),
                                  QStringLiteral("1"));
            autostart = root.filePath(QStringLiteral("autostart/bell.desktop"));
            writeAll(autostart, "[Desktop Entry]\n");
            // 7:35 on Wednesday, a quarter of an hour before the 7:50 ring. The alarm file holds
            // it as seconds since 1970 in UTC, followed by a line end.
            const qint64 wake =
                QDateTime(QDate(2026, 12, 16), QTime(7, 35), Qt::UTC).toSecsSinceEpoch();
            writeAll(alarm(), QByteArray::number(wake) + '\n');
        }

        // The same path as on a Linux machine, but below the scratch root, so the real clock's
        // alarm is not touched.
        QString alarm() const
        {
            return root.filePath(QStringLiteral("sys/class/rtc/rtc0/wakealarm"));
        }

        // The callbacks capture this, so the Environment must not outlive its Fixture. They read
        // sound, autologon and rights when called, so a change to these members still counts after
        // environment() has returned.
        UnattendedCheck::Environment environment() const
        {
            UnattendedCheck::Environment env;
            env.root = root.path();
            // The folder that holds bell.ini; the tests put the spoiled data.dat and log there.
            env.programFolder = QFileInfo(day.settings.path()).absolutePath();
            env.autostartFile = autostart;
            env.user = QStringLiteral("teacher");
            // The same moment the fixture's own clock starts from, so plan and wake alarm are
            // judged against one time.
            env.now = SchedulerFixture::at(Tuesday, QStringLiteral("16:00:00"));
            env.soundOutput = [this] { return sound; };
            env.autologon = [this] { return autologon; };
            env.timelyRights = [this] { return rights; };
            return env;
        }

        SchedulerFixture day;
        QTemporaryDir root;
        QString autostart;
        // Empty means the sound output has no problem, otherwise it is the reason shown; autologon
        // works the same way.
        QString sound;
        QString autologon;
        // The reverse of sound and autologon: the text names the right that is held, and empty
        // means there is none.
        QString rights = QStringLiteral("实时优先级（root）");
    };

private Q_SLOTS:
    // Runs once before the tests. The fixture computes its alarm in UTC while the expected texts
    // show plain clock times, so in another time zone 7:35 could be printed as a different hour.
    void initTestCase() { qputenv("TZ", "UTC"); }

    void allReady()
    {
        Fixture f;
        const QList<UnattendedCheck::Line> lines = UnattendedCheck(f.environment()).run();
        const QString text = UnattendedCheck::text(lines);
        QVERIFY2(UnattendedCheck::allReady(lines), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("✔ 自动开机：已设置：2026年12月16日 7:35\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("✔ 下一次打铃：2026年12月16日 7:50\n")),
                 qPrintable(text));
        // No zone is configured here, so the list has its nine fixed lines only.
        QCOMPARE(lines.size(), 9);
    }

    // A line per zone after the sound output: its output, and why it is red.
    void eachZonesOutputIsListed()
    {
        Fixture f;
        // Written to the same bell.ini the check reads, one zone for each kind of output.
        ZoneTable({{"教学楼", ""}, {"操场", "usb_sink"}, {"北楼", "snapcast:/run/bell,1000"}})
            .write(f.day.settings);
        UnattendedCheck::Environment env = f.environment();
        // Returns why an output cannot be used, or an empty string when it can. Only the Snapcast
        // zone fails, so the other two must stay green beside it.
        env.zoneOutput = [](const Zone &zone) {
            return zone.kind() == Zone::Kind::Snapcast
                       ? QStringLiteral("Snapcast管道 /run/bell 不存在")
                       : QString();
        };
        const QList<UnattendedCheck::Line> lines = UnattendedCheck(env).run();
        // The nine fixed lines and one for each of the three zones.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.at(3).item, QStringLiteral("声音输出"));
        QCOMPARE(lines.at(4).item, QStringLiteral("区域“教学楼”"));
        // A zone without an output of its own is shown with this text instead of a blank.
        QCOMPARE(lines.at(4).detail, QStringLiteral("默认输出"));
        QVERIFY(lines.at(5).ok);
        QCOMPARE(lines.at(5).detail, QStringLiteral("usb_sink"));
        QVERIFY(!lines.at(6).ok);
        QCOMPARE(lines.at(6).detail,
                 QStringLiteral("snapcast:/run/bell,1000：Snapcast管道 /run/bell 不存在"));
        QVERIFY(lines.at(6).fix.contains(QStringLiteral("snapserver")));
        QVERIFY(!UnattendedCheck::allReady(lines));
    }

    void oneOfEachKindWrong()
    {
        Fixture f;
        QVERIFY(QFile::remove(f.autostart));
        f.autologon = QStringLiteral("lightdm 没有设置自动登录");
        QVERIFY(writeAll(f.alarm(), "0\n"));
        f.sound = QStringLiteral("音量为 0");
        f.rights.clear();
        const QString folder = QFileInfo(f.day.settings.path()).absolutePath();
        // The file has to go first, as mkdir() fails while something else has the name. A folder
        // in its place cannot be opened for reading and writing even by root, whom missing
        // permissions would not stop.
        QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("data.dat"))));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("data.dat"))); // not a file anyone can open
        // A plain file with this name stands in the way of the log folder.
        QVERIFY(writeAll(QDir(folder).filePath(QStringLiteral("log")), "a file, not a folder"));
        QVERIFY(QFile::remove(f.day.soundFile(QStringLiteral("music/上课.wav"))));

        const QList<UnattendedCheck::Line> lines = UnattendedCheck(f.environment()).run();
        const QString text = UnattendedCheck::text(lines);
        QVERIFY(!UnattendedCheck::allReady(lines));
        // The order counts: item i of this list is compared with line i of the result.
        const QStringList items{
            "登录时启动",     "自动登录", "自动开机",   "声音输出",
            "及时打铃的权限", "数据文件", "日志文件夹", "铃声文件和今天的播放目标",
            "下一次打铃"};
        // Checked before the loop, because QCOMPARE leaves the test on a mismatch and items.at(i)
        // then stays in range.
        QCOMPARE(lines.size(), items.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i).item, items.at(i));
            QVERIFY2(!lines.at(i).ok, qPrintable(text));
            // A red line has to tell the user what to do, so each one needs a fix text.
            QVERIFY2(!lines.at(i).fix.isEmpty(), qPrintable(lines.at(i).item));
        }
        QVERIFY2(text.contains(QStringLiteral("✘ 自动登录：lightdm 没有设置自动登录  解决：")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("✘ 铃声文件和今天的播放目标：找不到：")),
                 qPrintable(text));
        // The two ways a school grants the right, with the limits the threads ask for.
        const QString rightsFix = lines.at(items.indexOf("及时打铃的权限")).fix;
        // The command checked next keeps $USER for the shell to fill in, although the environment
        // names the user teacher.
        QVERIFY2(rightsFix.contains(QStringLiteral("rtkit（RealtimeKit")), qPrintable(rightsFix));
        QVERIFY2(rightsFix.contains(
                     QStringLiteral("\"$USER - rtprio 1\" \"$USER - nice -11\" | sudo tee "
                                    "/etc/security/limits.d/zorvane-bell.conf")),
                 qPrintable(rightsFix));
    }

    void wakeAlarmOffOrPast_data()
    {
        QTest::addColumn<QByteArray>("alarm");
        QTest::addColumn<QString>("nowake");
        QTest::addColumn<QString>("said");
        // The file does hold an alarm time, yet the line must name the option: nowake is reported
        // ahead of the alarm.
        QTest::newRow("off") << QByteArray("1797000000\n") << "1"
                             << "✘ 自动开机：选项“不自动开机”已勾选";
        // 7:35 on the fixture's own Tuesday, more than eight hours before its 16:00.
        QTest::newRow("past")
            << QByteArray::number(
                   QDateTime(QDate(2026, 12, 15), QTime(7, 35), Qt::UTC).toSecsSinceEpoch())
            << ""
            << "✘ 自动开机：开机时间 2026年12月15日 7:35 已经过去";
    }

    void wakeAlarmOffOrPast()
    {
        QFETCH(QByteArray, alarm);
        QFETCH(QString, nowake);
        QFETCH(QString, said);
        Fixture f;
        // Replaces the good alarm written by the fixture.
        QVERIFY(writeAll(f.alarm(), alarm));
        // An empty column leaves the key out of bell.ini, so the alarm time alone decides.
        if (!nowake.isEmpty())
            f.day.settings.writeini(QStringLiteral("cs"), QStringLiteral("nowake"), nowake);
        const QString text = UnattendedCheck::text(UnattendedCheck(f.environment()).run());
        QVERIFY2(text.contains(said), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestUnattendedCheck)
#include "tst_unattendedcheck.moc"
