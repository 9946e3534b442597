// What the subscription dialog accepts, and the subscription as bell.ini
// keeps it (GB18030, read back unchanged).

#include "settings/calendarsubscriptionsettings.h"
#include "settings/gb18030codec.h"
#include "settings/inifile.h"
#include "settings/subscriptionentry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Covers three steps in the life of a subscription: SubscriptionEntry::check accepts or refuses
// the typed text, warning judges its scheme, and CalendarSubscriptionSettings writes it to an ini
// file and reads it back.
class TestSubscriptionEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void warning_data();
    void warning();
    void settings_roundTripInGbk();
    void settings_unknownIntervalReadsAsDaily();

private:
    // One folder serves the whole run, so the tests use different file names to keep out of each
    // other's way. It also keeps the feed file alive from check_data until the rows run.
    QTemporaryDir m_dir;
};

void TestSubscriptionEntry::check_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");

    const QString feed = m_dir.filePath(QStringLiteral("节假日.ics"));
    // An empty file will do, because the rows only need it to exist; its content is not looked at.
    QFile file(feed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The blanks around the address are dropped before it is stored.
    QTest::newRow("https") << " https://calendar.example.org/节假日.ics " << 24 << ""
                           << "https://calendar.example.org/节假日.ics";
    QTest::newRow("plain http is allowed") << "http://10.0.0.5/holidays.ics" << 6 << ""
                                           << "http://10.0.0.5/holidays.ics";
    QTest::newRow("a file path") << feed << 168 << "" << feed;
    QTest::newRow("a file address")
        << QStringLiteral("file://") + feed << 1 << "" << QStringLiteral("file://") + feed;
    // Blanks alone are no error: the outcome is ok with an empty address.
    QTest::newRow("empty ends the subscription") << "  " << 24 << ""
                                                 << "";
    QTest::newRow("no server") << "https:///feed.ics" << 24 << "订阅地址“https:///feed.ics”无效。"
                               << "";
    QTest::newRow("another scheme")
        << "ftp://example.org/feed.ics" << 24
        << "订阅地址须以 https:// 或 http:// 开头，或是本机上一个文件的完整路径。"
        << "";
    QTest::newRow("a relative path")
        << "feed.ics" << 24
        << "订阅地址须以 https:// 或 http:// 开头，或是本机上一个文件的完整路径。"
        << "";
    QTest::newRow("a missing file")
        << m_dir.filePath("无.ics") << 24
        << QStringLiteral("找不到文件“%1”。").arg(m_dir.filePath("无.ics")) << "";
    // The path exists, but a folder is refused with the same message as a missing file.
    QTest::newRow("a folder") << m_dir.path() << 24
                              << QStringLiteral("找不到文件“%1”。").arg(m_dir.path()) << "";
    // bell.ini keeps 143 bytes of a value: 72 Chinese characters are 144.
    QTest::newRow("too long for bell.ini")
        << QStringLiteral("https://example.org/") + QString(62, QChar(0x6821)) << 24
        << "订阅地址太长（最多 143 个字节）。"
        << "";
    // The address is fine here, so the error comes from the interval alone; 1, 6, 24 and 168 hours
    // pass in the rows above.
    QTest::newRow("an interval not offered")
        << "https://example.org/a.ics" << 5 << "请选择刷新间隔。"
        << "";
}

void TestSubscriptionEntry::check()
{
    QFETCH(QString, address);
    QFETCH(int, hours);
    QFETCH(QString, error);
    QFETCH(QString, stored);

    const SubscriptionEntry::Outcome outcome = SubscriptionEntry::check(address, hours);
    QCOMPARE(outcome.error, error);
    // ok and an error text exclude each other, so a refusal without a message would fail here.
    QCOMPARE(outcome.ok, error.isEmpty());
    // Settings are compared only for accepted input; in the refused rows the stored column plays
    // no part.
    if (outcome.ok) {
        QCOMPARE(outcome.settings.address, stored);
        QCOMPARE(outcome.settings.intervalHours, hours);
    }
}

void TestSubscriptionEntry::warning_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("warned");
    QTest::newRow("http") << "http://example.org/a.ics" << true;
    // Leading blanks and capitals must not hide an unencrypted address from the warning.
    QTest::newRow("HTTP in capitals") << " HTTP://example.org/a.ics" << true;
    QTest::newRow("https") << "https://example.org/a.ics" << false;
    QTest::newRow("a file") << "/srv/a.ics" << false;
}

void TestSubscriptionEntry::warning()
{
    QFETCH(QString, address);
    QFETCH(bool, warned);
    QCOMPARE(SubscriptionEntry::warning(address),
             warned ? SubscriptionEntry::insecureText() : QString());
}

void TestSubscriptionEntry::settings_roundTripInGbk()
{
    const QString path = m_dir.filePath(QStringLiteral("bell.ini"));
    IniFile ini(path);
    CalendarSubscriptionSettings settings;
    settings.address = QStringLiteral("https://校历.example.org/节假日.ics");
    settings.intervalHours = 6;
    QVERIFY(settings.write(ini));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is searched for encoded bytes, not decoded text, so a switch to UTF-8 would fail
    // here even if reading back still worked.
    QVERIFY(bytes.contains(Gb18030Codec().encode(QStringLiteral("[校历订阅]"))));
    QVERIFY(bytes.contains(Gb18030Codec().encode(settings.address)));

    const CalendarSubscriptionSettings read = CalendarSubscriptionSettings::read(ini);
    QCOMPARE(read.address, settings.address);
    QCOMPARE(read.intervalHours, 6);
    // For a web address the displayed source is the host name; the next test shows that a file
    // path gives the file name.
    QCOMPARE(read.sourceName(), QStringLiteral("校历.example.org"));
}

// The file is written by hand, since it has to hold "abc" where a number belongs. The bad interval
// falls back to the default and the address beside it is still used.
void TestSubscriptionEntry::settings_unknownIntervalReadsAsDaily()
{
    const QString path = m_dir.filePath(QStringLiteral("odd.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Gb18030Codec().encode(QStringLiteral("[校历订阅]\r\n地址=/srv/节假日.ics\r\n"
                                                    "间隔小时=abc\r\n")));
    file.close();
    IniFile ini(path);
    const CalendarSubscriptionSettings read = CalendarSubscriptionSettings::read(ini);
    QCOMPARE(read.intervalHours, CalendarSubscriptionSettings::DefaultIntervalHours);
    QCOMPARE(read.sourceName(), QStringLiteral("节假日.ics"));
    // With no file at all, the settings read as no subscription.
    QVERIFY(
        CalendarSubscriptionSettings::read(IniFile(m_dir.filePath("none.ini"))).address.isEmpty());
}

QTEST_GUILESS_MAIN(TestSubscriptionEntry)
#include "tst_subscriptionentry.moc"
