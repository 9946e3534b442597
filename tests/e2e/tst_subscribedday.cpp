#include "app/bellapplication.h"
#include "belldayfolder.h"
#include "common/bellcontext.h"
#include "common/systemlog.h"
#include "scheduler/bellscheduler.h"
#include "settings/calendarsubscriptionsettings.h"
#include "settings/inifile.h"
#include "soundrecorder.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40; // dBFS; the tones play at about -9
constexpr int LeadSeconds = 10; // time for the program to start and read the feed
constexpr double ToneHz = 1620; // told apart from the sounds of other tests on the sink

bool toneIn(const SoundRecorder &recorder, qint64 fromMs, qint64 toMs)
{
    const QList<SoundRecorder::Segment> segments = recorder.segments(fromMs, toMs, Audible);
    return std::any_of(segments.begin(), segments.end(), [](const SoundRecorder::Segment &s) {
        return qAbs(s.frequencyHz - ToneHz) < 30;
    });
}

QByteArray weekdayCode(int weekday)
{
    static const QList<QByteArray> codes = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return codes.at(weekday - 1);
}

QByteArray feedOfToday(bool working, int followed)
{
    const QDate today = QDate::currentDate();
    const QByteArray start = today.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray end = today.addDays(1).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray marks =
        working ? "SUMMARY:补班\r\nX-APPLE-SPECIAL-DAY:ALTERNATE-WORKDAY\r\n"
                  "X-ZORVANE-FOLLOWS:" +
                      weekdayCode(followed) + "\r\n"
                : QByteArray("SUMMARY:校庆\r\nX-APPLE-SPECIAL-DAY:WORK-HOLIDAY\r\n");
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//feed//ZH\r\nBEGIN:VEVENT\r\nUID:" +
           start + "@test\r\nDTSTART;VALUE=DATE:" + start + "\r\nDTEND;VALUE=DATE:" + end + "\r\n" +
           marks + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

// The assembled program on a real program folder, subscribed to a calendar
// file: a feed that makes today a working day following another weekday
// rings that weekday's records; a feed holiday on today is silent. Heard
// through the null sink of the test's sound server.
class TestSubscribedDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void todayFollowsTheFeed_data();
    void todayFollowsTheFeed();
};

void TestSubscribedDay::todayFollowsTheFeed_data()
{
    QTest::addColumn<bool>("working");
    QTest::newRow("a working day following another weekday") << true;
    QTest::newRow("a holiday") << false;
}

void TestSubscribedDay::todayFollowsTheFeed()
{
    QFETCH(bool, working);
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    qputenv("ZORVANE_AUTOANSWER", "ok");
    qputenv("ZORVANE_POWER_DRY_RUN", "1");
    BellDayFolder folder;
    QVERIFY(folder.isValid());
    // A working day rings the records of the weekday after today's, which
    // today's own weekday does not have; a holiday silences today's own.
    const int today = BellScheduler::weekdayNumber(QDate::currentDate());
    const int followed = working ? today % 7 + 1 : today;
    const QList<QTime> times = BellDayFolder::startTimes(1, LeadSeconds, 1);
    QVERIFY2(folder.writeDay(QStringLiteral("日常"), times, 1000, ToneHz, followed),
             qPrintable(folder.errorString()));
    const QString feedPath = folder.filePath(QStringLiteral("节假日.ics"));
    QFile feed(feedPath);
    QVERIFY(feed.open(QIODevice::WriteOnly));
    feed.write(feedOfToday(working, followed));
    feed.close();
    IniFile ini(folder.filePath(QStringLiteral("bell.ini")));
    CalendarSubscriptionSettings subscription;
    subscription.address = feedPath;
    QVERIFY(subscription.write(ini));

    BellApplication program(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), folder.path()});
    QVERIFY(program.start());
    const qint64 now = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(now);
    QTRY_VERIFY_WITH_TIMEOUT(
        program.context().log->text().contains(QStringLiteral("校历订阅：新增")), 5000);
    QVERIFY2(QTime::currentTime() < times.at(0).addSecs(-2), "the feed was read too late");

    const qint64 bell = now + wallNow.msecsTo(QDateTime(wallNow.date(), times.at(0)));
    QVERIFY(recorder.waitUntilRecorded(bell + 2000, int(bell - SoundRecorder::nowMs()) + 8000));
    if (working)
        QVERIFY2(toneIn(recorder, bell - 500, bell + 1500),
                 "the followed weekday's bell was not heard");
    else
        QVERIFY2(!toneIn(recorder, bell - 500, bell + 2000), "a bell rang on the feed's holiday");
}

QTEST_MAIN(TestSubscribedDay)
#include "tst_subscribedday.moc"
