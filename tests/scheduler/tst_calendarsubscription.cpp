// The subscribed school calendar against a feed server on 127.0.0.1: the
// first fetch, a changed feed beside days the operator entered or changed
// by hand, and feeds that cannot be had (server down, hanging, an answer
// too large, a redirect loop), while the bells of the day ring on time.

#include "data/calendarfeedfetcher.h"
#include "data/dataschema.h"
#include "data/subscribeddays.h"
#include "feedserver.h"
#include "scheduler/calendarsubscription.h"
#include "scheduler/schoolcalendar.h"
#include "schedulerfixture.h"
#include "settings/calendarsubscriptionsettings.h"
#include "sqlitefile.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// init() makes this the current plan and puts the bell under it; the bell belongs to the day only
// while the two names match.
const QString Plan = QStringLiteral("日常");
// The fixture's clock starts on this date. The bell in init() is set for weekday 2, which is
// Monday in the numbering used here (4 is Wednesday, 6 is Friday), so it is due on this day.
const QDate Monday(2026, 9, 21);

// Builds one all-day event. DTEND is exclusive in iCalendar: 20261001 to 20261008 covers 1 to 7
// October. END:VEVENT follows extra directly, so extra must be empty or whole lines that end in
// CRLF. The UID comes from the start date, so two events of one feed that start on the same day
// would share it.
QByteArray event(const QByteArray &start, const QByteArray &end, const QByteArray &summary,
                 const QByteArray &extra)
{
    return "BEGIN:VEVENT\r\nUID:" + start + "@test\r\nDTSTART;VALUE=DATE:" + start +
           "\r\nDTEND;VALUE=DATE:" + end + "\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VEVENT\r\n";
}

QByteArray holiday(const QByteArray &start, const QByteArray &end, const QByteArray &name)
{
    return event(start, end, name, "X-APPLE-SPECIAL-DAY:WORK-HOLIDAY\r\n");
}

// Without extra the day carries no hint of whose timetable it follows, and the tests then expect
// Monday; a DESCRIPTION line in extra can name another weekday.
QByteArray workday(const QByteArray &date, const QByteArray &next, const QByteArray &extra = {})
{
    return event(date, next, "补班", "X-APPLE-SPECIAL-DAY:ALTERNATE-WORKDAY\r\n" + extra);
}

QByteArray feed(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//feed//ZH\r\n"
           "X-WR-CALNAME:节假日\r\n" +
           events + "END:VCALENDAR\r\n";
}

QStringList exchangedTexts(const Database &database)
{
    QStringList texts;
    for (const ExchangedDay &day : database.calendar().exchangedDays())
        texts << ExchangedDay::dateText(day.date) + QLatin1Char(' ') +
                     ExchangedDay::weekdayName(day.weekday);
    return texts;
}

QStringList holidayTexts(const Database &database)
{
    QStringList texts;
    for (const DatedHoliday &period : database.calendar().datedHolidays())
        texts << period.honame + QLatin1Char(' ') + period.daysText();
    return texts;
}

} // namespace

// Qt Test runs the private slots in order, with init() and cleanup() around each test and each row
// of a _data function, so no row sees the database, server or settings of another.
class TestCalendarSubscription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstFetch_storesTheFeedAndSaysWhy();
    void changedFeed_followsItAndLeavesHandEnteredDays();
    void unusableFeed_keepsTheLastGoodDays_data();
    void unusableFeed_keepsTheLastGoodDays();
    void localFile_isReadLikeAServer();
    void upgrade_addsTheSubscriptionTable_data();
    void upgrade_addsTheSubscriptionTable();

private:
    void subscribe(const QString &address, int hours = 24);
    bool refreshOnce(bool *ok = nullptr, int timeoutMs = 10000);

    std::unique_ptr<SchedulerFixture> m_fixture;
    std::unique_ptr<FeedServer> m_server;
    std::unique_ptr<CalendarSubscription> m_subscription;
};

void TestCalendarSubscription::init()
{
    // Ten seconds before the 8:00:00 bell, so a test can start a fetch first and then move the
    // clock over the bell.
    m_fixture = std::make_unique<SchedulerFixture>(SchedulerFixture::at(Monday, "7:59:50"));
    m_fixture->setCurrentPlan(Plan);
    QVERIFY(m_fixture->addRecord(Plan, "8:00:00", m_fixture->soundFile("a.wav"), {2}));
    m_server = std::make_unique<FeedServer>();
    QVERIFY(m_server->listen());
    m_subscription = std::make_unique<CalendarSubscription>(m_fixture->context);
}

void TestCalendarSubscription::cleanup()
{
    // The subscription was built on the fixture's context, so it goes before the fixture does.
    m_subscription.reset();
    m_server.reset();
    m_fixture.reset();
}

// Saves the address and starts the scheduler, but fetches nothing: the subscription reads the
// settings when refreshOnce() first starts it. Call it once per test, as each call adds another
// connection to calendarChanged.
void TestCalendarSubscription::subscribe(const QString &address, int hours)
{
    CalendarSubscriptionSettings settings;
    settings.address = address;
    settings.intervalHours = hours;
    QVERIFY(settings.write(m_fixture->settings));
    BellScheduler &scheduler = m_fixture->startScheduler();
    scheduler.dateChanged();
    // Reloads the day's bells whenever the stored calendar changes. With the scheduler as context
    // object, the connection ends with it and the lambda's reference cannot outlive it.
    QObject::connect(m_subscription.get(), &CalendarSubscription::calendarChanged, &scheduler,
                     [&scheduler] { scheduler.loadtoday(0); });
}

// Starts the subscription (as at a program start) or refreshes it, and
// waits for the refresh to end.
bool TestCalendarSubscription::refreshOnce(bool *ok, int timeoutMs)
{
    // The spy must exist before the refresh begins, or a signal sent early would be missed.
    QSignalSpy refreshed(m_subscription.get(), &CalendarSubscription::refreshed);
    // An empty address means that start() has not yet read the settings saved by subscribe().
    // Later calls find the address and go to refresh().
    if (m_subscription->settings().address.isEmpty())
        m_subscription->start();
    else
        m_subscription->refresh();
    // The return value says only that a refresh ended in time; whether it succeeded goes to ok,
    // which is left untouched on a timeout.
    if (!refreshed.wait(timeoutMs))
        return false;
    if (ok)
        *ok = refreshed.first().first().toBool();
    return true;
}

void TestCalendarSubscription::firstFetch_storesTheFeedAndSaysWhy()
{
    // 27 September names Friday's timetable in its description and must be stored as Friday. 10
    // October names none and must come out as Monday, although it is a Saturday itself.
    m_server->serve(feed(holiday("20261001", "20261008", "国庆节") +
                         workday("20260927", "20260928", "DESCRIPTION:按周五课表\r\n") +
                         workday("20261010", "20261011")));
    subscribe(m_server->address());
    bool ok = false;
    QVERIFY(refreshOnce(&ok));
    QVERIFY(ok);

    QCOMPARE(holidayTexts(m_fixture->database), QStringList{"国庆节 2026年10月1日 - 10月7日"});
    QCOMPARE(exchangedTexts(m_fixture->database),
             (QStringList{"2026-09-27 星期五", "2026-10-10 星期一"}));
    QCOMPARE(m_fixture->logCount("：校历订阅：新增 国庆节（2026年10月1日 - 10月7日）、"
                                 "2026年9月27日调休上班（按星期五）、"
                                 "2026年10月10日调休上班（按星期一）；删除 无"),
             1);
    const SchoolCalendar calendar = SchoolCalendar::read(m_fixture->database);
    QCOMPARE(calendar.dayOf(QDate(2026, 10, 10)).why(),
             QStringLiteral("调休上班，按星期一的计划（订阅：127.0.0.1）"));
    QCOMPARE(calendar.dayOf(QDate(2026, 10, 2)).why(),
             QStringLiteral("国庆节（2026年10月1日 - 10月7日，订阅：127.0.0.1）"));
    // Sunday 27 September lies within the next two weeks: told once.
    QTRY_COMPARE(m_fixture->prompter.shown.size(), 1);
    QVERIFY(m_fixture->prompter.shown.first().text.contains("2026年9月27日调休上班（按星期五）"));
    // 24 hours is the default interval of subscribe(); a failed fetch would give the shorter retry
    // instead.
    QCOMPARE(m_subscription->nextRefreshMs(), 24 * 3600 * 1000);

    // The same feed again changes nothing and tells nothing.
    QVERIFY(refreshOnce(&ok));
    QVERIFY(ok);
    QCOMPARE(m_fixture->logCount("：校历订阅：没有变化"), 1);
    // Leaves the event loop time to show a late second prompt; without the wait the count of 1
    // would hold at once and prove nothing.
    QTest::qWait(50);
    QCOMPARE(m_fixture->prompter.shown.size(), 1);
}

// One day added, one dropped; a day entered by hand before the feed named it
// and a subscribed day the operator changed by hand both stay as they are.
void TestCalendarSubscription::changedFeed_followsItAndLeavesHandEnteredDays()
{
    Database &database = m_fixture->database;
    // Weekday 4 is Wednesday, while the feed below gives the same date without a description,
    // hence Monday. Wednesday surviving the refresh shows that the hand-entered day won. It has to
    // be entered before the first fetch.
    QCOMPARE(database.calendar().addExchangedDay({QDate(2026, 9, 27), 4}), Database::Result::Done);
    m_server->serve(feed(holiday("20261001", "20261008", "国庆节") +
                         workday("20260927", "20260928") + workday("20261010", "20261011") +
                         workday("20261212", "20261213")));
    subscribe(m_server->address());
    QVERIFY(refreshOnce());
    QCOMPARE(exchangedTexts(database),
             (QStringList{"2026-09-27 星期三", "2026-10-10 星期一", "2026-12-12 星期一"}));
    // The operator makes 12 December follow Friday instead.
    QCOMPARE(database.calendar().deleteExchangedDay(QDate(2026, 12, 12)), Database::Result::Done);
    // The date is the same as the subscribed one, but the weekday is now 6, Friday, so the next
    // refresh must no longer take the day for its own.
    QCOMPARE(database.calendar().addExchangedDay({QDate(2026, 12, 12), 6}), Database::Result::Done);

    // This feed no longer names 27 September, 10 October or 12 December. Only 10 October may go,
    // as the other two now belong to the operator.
    m_server->serve(
        feed(holiday("20261001", "20261008", "国庆节") + workday("20261227", "20261228")));
    bool ok = false;
    QVERIFY(refreshOnce(&ok));
    QVERIFY(ok);
    QCOMPARE(holidayTexts(database), QStringList{"国庆节 2026年10月1日 - 10月7日"});
    QCOMPARE(exchangedTexts(database),
             (QStringList{"2026-09-27 星期三", "2026-12-12 星期五", "2026-12-27 星期一"}));
    QCOMPARE(m_fixture->logCount("：校历订阅：新增 2026年12月27日调休上班（按星期一）；"
                                 "删除 2026年10月10日调休上班（按星期一）"),
             1);
    const SchoolCalendar calendar = SchoolCalendar::read(database);
    // The reason of a hand-entered day lacks the "订阅" note with the source that subscribed days
    // carry.
    QCOMPARE(calendar.dayOf(QDate(2026, 9, 27)).why(), QStringLiteral("调休上班，按星期三的计划"));
    QCOMPARE(calendar.dayOf(QDate(2026, 12, 12)).why(), QStringLiteral("调休上班，按星期五的计划"));
}

void TestCalendarSubscription::unusableFeed_keepsTheLastGoodDays_data()
{
    QTest::addColumn<FeedServer::Mode>("mode");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("reason");

    // The mode does not matter in this row, since the test points the address at a port where
    // nobody listens.
    QTest::newRow("server down") << FeedServer::Mode::Serve << true << "Connection refused";
    QTest::newRow("hanging server") << FeedServer::Mode::Hang << false << "1 秒内没有收到数据";
    // The one second here and the 262144 bytes (256 * 1024) below are the limits set in the test
    // itself; change them together.
    QTest::newRow("endless answer")
        << FeedServer::Mode::Endless << false << "回答超过 262144 字节，已中止";
    // 52428800 bytes is 50 * 1024 * 1024, the size the server announces.
    QTest::newRow("huge answer announced")
        << FeedServer::Mode::DeclaredHuge << false << "回答太大（52428800 字节，最多 262144）";
    QTest::newRow("redirect loop") << FeedServer::Mode::RedirectLoop << false << "重定向超过 5 次";
    QTest::newRow("not found") << FeedServer::Mode::NotFound << false << "服务器回答 404";
}

// The days of the last good feed stay; the failure is logged with its
// reason and tried again after the retry; the 8:00:00 bell rings in its
// second while the fetch hangs or streams.
void TestCalendarSubscription::unusableFeed_keepsTheLastGoodDays()
{
    QFETCH(FeedServer::Mode, mode);
    QFETCH(bool, serverDown);
    QFETCH(QString, reason);

    m_server->serve(feed(workday("20261010", "20261011")));
    subscribe(m_server->address());
    QVERIFY(refreshOnce());
    QCOMPARE(exchangedTexts(m_fixture->database), QStringList{"2026-10-10 星期一"});

    // Set only after the good fetch, and small, so that a hanging or endless answer ends well
    // within the 20 seconds waited below.
    CalendarFeedFetcher::Limits limits;
    limits.maxBytes = 256 * 1024;
    limits.stallMs = 1000;
    m_subscription->fetcher()->setLimits(limits);
    m_server->setMode(mode);
    QString address = m_server->address();
    if (serverDown) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The system picked a free port; it must be read before close(), after which serverPort()
        // returns 0.
        address = QStringLiteral("http://127.0.0.1:%1/feed.ics").arg(closed.serverPort());
        closed.close(); // nothing listens there now
    }
    CalendarSubscriptionSettings settings = m_subscription->settings();
    settings.address = address;
    QVERIFY(settings.write(m_fixture->settings));

    QSignalSpy refreshed(m_subscription.get(), &CalendarSubscription::refreshed);
    // Calling start() again makes the subscription take up the address just written. The outcome
    // is awaited only after the bell has been checked.
    m_subscription->start();
    // The last millisecond of the bell's second: a bell held up by the fetch would be missing from
    // the list below.
    m_fixture->virtualClock.advanceTo(SchedulerFixture::at(Monday, "8:00:00.999"));
    QCOMPARE(m_fixture->playedStartTimes(), QStringList{"8:00:00"});
    QCOMPARE(m_fixture->plays.first().at.time().toString("H:mm:ss"), QStringLiteral("8:00:00"));

    QVERIFY(refreshed.wait(20000));
    QCOMPARE(refreshed.first().first().toBool(), false);
    QCOMPARE(exchangedTexts(m_fixture->database), QStringList{"2026-10-10 星期一"});
    QCOMPARE(m_fixture->logCount(QStringLiteral("：校历订阅：无法读取“%1”（%2），保留上次的校历，"
                                                "15 分钟后再试")
                                     .arg(address, reason)),
             1);
    // Far looser than the 256 KiB limit, because the server may count bytes that still sit in
    // socket buffers when the fetcher stops.
    if (mode == FeedServer::Mode::Endless)
        QVERIFY2(m_server->bytesSent() < 32 * 1024 * 1024, "the answer was read past its limit");
    QCOMPARE(m_subscription->nextRefreshMs(), 15 * 60 * 1000);

    // Tried again after the retry; a good feed then brings its days.
    m_server->serve(feed(workday("20261017", "20261018")));
    // The "server down" row had moved the address to the closed port; the other rows write the
    // same address again.
    settings.address = m_server->address();
    QVERIFY(settings.write(m_fixture->settings));
    m_subscription->start();
    QVERIFY(refreshed.wait(10000));
    // The spy still holds the failed refresh as its first entry, so the new result is the last
    // one.
    QCOMPARE(refreshed.last().first().toBool(), true);
    QCOMPARE(exchangedTexts(m_fixture->database), QStringList{"2026-10-17 星期一"});
}

void TestCalendarSubscription::localFile_isReadLikeAServer()
{
    const QString path = m_fixture->tree.path(QStringLiteral("节假日.ics"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(feed(holiday("20261001", "20261008", "国庆节")));
    file.close();
    subscribe(QStringLiteral("file://") + path);
    QVERIFY(refreshOnce());
    QCOMPARE(SchoolCalendar::read(m_fixture->database).dayOf(QDate(2026, 10, 2)).why(),
             QStringLiteral("国庆节（2026年10月1日 - 10月7日，订阅：节假日.ics）"));

    // A file that is gone keeps the days.
    QVERIFY(QFile::remove(path));
    // Starts as true, so that the false checked below must come from the refresh.
    bool ok = true;
    QVERIFY(refreshOnce(&ok));
    QVERIFY(!ok);
    QCOMPARE(holidayTexts(m_fixture->database), QStringList{"国庆节 2026年10月1日 - 10月7日"});
}

void TestCalendarSubscription::upgrade_addsTheSubscriptionTable_data()
{
    QTest::addColumn<int>("from");
    QTest::newRow("the version before the subscription") << 5;
}

// A data.dat of the version before gains the table, and a refresh then
// works on it.
void TestCalendarSubscription::upgrade_addsTheSubscriptionTable()
{
    QFETCH(int, from);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    {
        // Opening creates a database with the current tables; the block closes it before
        // SqliteFile works on the same file.
        Database current(path);
        QVERIFY(current.open());
    }
    // Turns the new file into an older one: the table goes and the version is set back, so the
    // next open() has an upgrade to do.
    QVERIFY(SqliteFile::exec(path, {QStringLiteral("DROP TABLE subscribedday"),
                                    QStringLiteral("PRAGMA user_version = %1").arg(from)}));
    Database database(path);
    QVERIFY(database.open());
    QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"),
             QStringList{QString::number(DataSchema::CurrentVersion)});
    SubscribedDays::Change change;
    // No holidays and one working day that follows Monday (2). The single added day shows that the
    // new table can be used, not merely that the version number rose.
    QCOMPARE(database.subscribedDays().sync({}, {{QDate(2026, 10, 10), 2}}, "x", &change),
             DataResult::Done);
    QCOMPARE(change.addedDays.size(), 1);
}

// Runs without a GUI but with a QCoreApplication, whose event loop the sockets and signal waits
// need.
QTEST_GUILESS_MAIN(TestCalendarSubscription)
#include "tst_calendarsubscription.moc"
