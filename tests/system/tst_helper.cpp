// zorvane-bell-helper (its test build) against a scratch root: a regular file
// stands in for the clock's wakealarm, and etc/ for the display managers'
// configuration. Nothing here reaches the real /etc or the real clock.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 2026-12-16 10:00:00 UTC, the "now" the tests reckon from.
const qint64 Now = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
const QByteArray OldAlarm = "1797000000\n";

// The text "(missing)" tells a file that is absent or unreadable from one that is empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // Everything before the last slash is the parent folder, which is made first.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The −1 remains when the helper does not finish in time. It equals none of the statuses expected
// here (0, 1 and 2), so a hang fails the test.
struct Run
{
    int status = -1;
    QString out;
};

} // namespace

// Each test feeds rows from its _data function to the helper as a separate process and then looks
// at what the helper said, its exit status and the files under the scratch root. init() runs
// before every row, so no row sees what another wrote.
class TestHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void wakeAlarm_data();
    void wakeAlarm();
    void autologonRefusals_data();
    void autologonRefusals();

private:
    // An empty uid leaves PKEXEC_UID unset, as when the helper is started directly.
    Run run(const QStringList &arguments, const QByteArray &uid = "65534",
            const QByteArray &tz = "UTC");
    QString alarm() const { return m_root->filePath(QStringLiteral("sys/class/rtc/rtc0/wakealarm")); }

    // Replaced for every row; the former folder is deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestHelper::init()
{
    if (qEnvironmentVariableIsEmpty("BELL_HELPER"))
        QSKIP("BELL_HELPER (the helper's test build) is not set");
    m_root = std::make_unique<QTemporaryDir>();
    // A known alarm is there from the start, so a refused command can be shown to have left it as
    // it was.
    QVERIFY(writeAll(alarm(), OldAlarm));
}

Run TestHelper::run(const QStringList &arguments, const QByteArray &uid, const QByteArray &tz)
{
    QProcess helper;
    // Starts out empty, so the helper sees only the variables set here. A PKEXEC_UID or TZ of the
    // machine running the tests cannot change a result.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ZORVANE_HELPER_ROOT"), m_root->path());
    environment.insert(QStringLiteral("ZORVANE_HELPER_NOW"), QString::number(Now));
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
    if (!uid.isEmpty())
        environment.insert(QStringLiteral("PKEXEC_UID"), QString::fromLatin1(uid));
    helper.setProcessEnvironment(environment);
    helper.start(qEnvironmentVariable("BELL_HELPER"), arguments);
    if (!helper.waitForFinished(20000))
        return {};
    // Both streams are joined, so the tests find a message whichever one it was written to.
    return {helper.exitCode(),
            QString::fromUtf8(helper.readAllStandardOutput() + helper.readAllStandardError()).trimmed()};
}

// Status 1 belongs to well-formed requests that are refused for their value, status 2 to command
// lines that are not understood and get the usage text.
void TestHelper::badInputWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const QString usage = QStringLiteral("usage: zorvane-bell-helper");
    QTest::newRow("in the past") << QStringList{"wake", QString::number(Now - 60)} << 1
                                 << "the wake time is not in the future";
    // The limit itself is refused: the wake time must be later than now.
    QTest::newRow("now") << QStringList{"wake", QString::number(Now)} << 1
                         << "the wake time is not in the future";
    // 367 days is too far even where a year has 366.
    QTest::newRow("beyond a year") << QStringList{"wake", QString::number(Now + 367 * 86400)} << 1
                                   << "the wake time is more than a year ahead";
    QTest::newRow("not a number") << QStringList{"wake", "tomorrow"} << 2 << usage;
    QTest::newRow("negative") << QStringList{"wake", "-5"} << 2 << usage;
    QTest::newRow("fraction") << QStringList{"wake", QString::number(Now + 60) + ".5"} << 2 << usage;
    // Twenty digits do not fit in 64 bits, so the number must be rejected and not wrapped or cut
    // to a valid time.
    QTest::newRow("huge") << QStringList{"wake", "99999999999999999999"} << 2 << usage;
    QTest::newRow("extra argument")
        << QStringList{"wake", QString::number(Now + 3600), "--force"} << 2 << usage;
    QTest::newRow("a path") << QStringList{"wake", "/sys/class/rtc/rtc0/wakealarm"} << 2 << usage;
    QTest::newRow("no time") << QStringList{"wake"} << 2 << usage;
    QTest::newRow("nothing") << QStringList{} << 2 << usage;
    QTest::newRow("unknown command") << QStringList{"write", "/etc/passwd"} << 2 << usage;
    QTest::newRow("autologon of a path") << QStringList{"autologon", "/etc/shadow"} << 2 << usage;
}

void TestHelper::badInputWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    // Only the beginning is compared, which leaves the usage text free to go on.
    QVERIFY2(result.out.startsWith(says), qPrintable(result.out));
    QCOMPARE(readAll(alarm()), OldAlarm);
    // "sys" is the folder init() made. Any other name would be something the helper had created.
    QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"sys"});
}

// (adjtime, time zone) -> what the clock is given: seconds since 1970 in UTC,
// or the local wall time counted as if it were UTC.
void TestHelper::wakeAlarm_data()
{
    QTest::addColumn<QByteArray>("adjtime"); // "" none
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<qint64>("wake");
    QTest::addColumn<qint64>("written");
    QTest::addColumn<QString>("says");
    // 2026-12-17 7:35 in Shanghai is 2026-12-16 23:35 UTC.
    const qint64 wake = QDateTime(QDate(2026, 12, 16), QTime(23, 35), Qt::UTC).toSecsSinceEpoch();
    QTest::newRow("clock keeps UTC") << QByteArray("0.0 0 0.0\n0\nUTC\n") << QByteArray("Asia/Shanghai")
                                     << wake << wake << "wake alarm 2026-12-17 07:35 (clock keeps UTC)";
    QTest::newRow("no adjtime: UTC") << QByteArray() << QByteArray("Asia/Shanghai") << wake << wake
                                     << "wake alarm 2026-12-17 07:35 (clock keeps UTC)";
    // 23:35 UTC is 07:35 the next day in Shanghai. A clock on local time has to be given that wall
    // time, so the number is 8 × 3600 = 28800 higher.
    QTest::newRow("clock keeps local time")
        << QByteArray("0.0 0 0.0\n0\nLOCAL\n") << QByteArray("Asia/Shanghai") << wake
        << wake + 8 * 3600 << "wake alarm 2026-12-17 07:35 (clock keeps local time)";
    // "Now" is in December, when Berlin is one hour ahead of UTC, but on 1 April it is two: 05:35
    // becomes 07:35. The offset must be that of the wake time; today's would give 06:35.
    QTest::newRow("local time, summer time ahead")
        << QByteArray("0.0 0 0.0\n0\nLOCAL\n") << QByteArray("Europe/Berlin")
        << qint64(QDateTime(QDate(2027, 4, 1), QTime(5, 35), Qt::UTC).toSecsSinceEpoch())
        << qint64(QDateTime(QDate(2027, 4, 1), QTime(7, 35), Qt::UTC).toSecsSinceEpoch())
        << "wake alarm 2027-04-01 07:35 (clock keeps local time)";
}

void TestHelper::wakeAlarm()
{
    QFETCH(QByteArray, adjtime);
    QFETCH(QByteArray, tz);
    QFETCH(qint64, wake);
    QFETCH(qint64, written);
    QFETCH(QString, says);
    // An empty value writes no file at all, which is the case of a machine without adjtime.
    if (!adjtime.isEmpty())
        QVERIFY(writeAll(m_root->filePath(QStringLiteral("etc/adjtime")), adjtime));
    // No uid is passed: setting the alarm does not depend on pkexec, unlike autologon below.
    const Run set = run({QStringLiteral("wake"), QString::number(wake)}, "", tz);
    QCOMPARE(set.out, says);
    QCOMPARE(set.status, 0);
    QCOMPARE(readAll(alarm()), QByteArray::number(written) + '\n');

    const Run clear = run({QStringLiteral("wake"), QStringLiteral("clear")}, "", tz);
    QCOMPARE(clear.status, 0);
    // Clearing replaces the alarm set just before with 0; the file is neither emptied nor removed.
    QCOMPARE(readAll(alarm()), QByteArray("0\n"));
}

void TestHelper::autologonRefusals_data()
{
    QTest::addColumn<QByteArray>("uid");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("says");
    QTest::newRow("root") << QByteArray("0") << "lightdm" << "root is never logged on automatically";
    QTest::newRow("not through pkexec")
        << QByteArray() << "lightdm" << "not run through pkexec: the calling user is not known";
    // The trailing space matters: a lenient parser would read "0 " as root and give the message of
    // the first row.
    QTest::newRow("a uid that is no number")
        << QByteArray("0 ") << "lightdm" << "not run through pkexec: the calling user is not known";
    QTest::newRow("GDM") << QByteArray("65534") << "gdm3" << "GDM reads automatic logon from AccountsService";
    // An empty name makes no display-manager link below.
    QTest::newRow("none") << QByteArray("65534") << ""
                          << "no display manager is set up (display-manager.service)";
}

void TestHelper::autologonRefusals()
{
    QFETCH(QByteArray, uid);
    QFETCH(QString, running);
    QFETCH(QString, says);
    QDir root(m_root->path());
    // Made in every row, also for GDM and none, so that a configuration file written in spite of
    // the refusal would show up in the last check.
    QVERIFY(root.mkpath(QStringLiteral("etc/lightdm")));
    if (!running.isEmpty()) {
        QVERIFY(root.mkpath(QStringLiteral("etc/systemd/system")));
        // The link's target tells which display manager is in use; a link can be made whether or
        // not that target exists.
        QVERIFY(QFile::link(QStringLiteral("/lib/systemd/system/") + running + QStringLiteral(".service"),
                            root.filePath(QStringLiteral("etc/systemd/system/display-manager.service"))));
    }
    const Run result = run({QStringLiteral("autologon"), QStringLiteral("on")}, uid);
    QCOMPARE(result.out, says);
    QCOMPARE(result.status, 1);
    QCOMPARE(QDir(root.filePath(QStringLiteral("etc/lightdm"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(TestHelper)
#include "tst_helper.moc"
