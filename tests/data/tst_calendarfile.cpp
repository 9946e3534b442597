// Reading an iCalendar file into the school calendar, and storing what was
// read in data.dat: all-day events become dated holidays, events marked as
// working days exchanged days; a malformed file stores nothing.

#include "common/scriptedprompter.h"
#include "data/calendarfile.h"
#include "data/database.h"
#include "sqlitefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray calendar(const QByteArray &events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//ZH\r\n" + events +
                      "END:VCALENDAR\r\n";
    return text;
}

QByteArray allDay(const QByteArray &start, const QByteArray &end, const QByteArray &summary,
                  const QByteArray &extra = QByteArray())
{
    QByteArray event = "BEGIN:VEVENT\r\nUID:" + start + summary.toHex() +
                       "@test\r\nDTSTAMP:20260801T000000Z\r\nDTSTART;VALUE=DATE:" + start + "\r\n";
    if (!end.isEmpty())
        event += "DTEND;VALUE=DATE:" + end + "\r\n";
    return event + "SUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\n";
}

QStringList holidayTexts(const QList<DatedHoliday> &holidays)
{
    QStringList texts;
    for (const DatedHoliday &holiday : holidays)
        texts << holiday.honame + QLatin1Char(' ') + holiday.daysText();
    return texts;
}

QStringList workdayTexts(const QList<ExchangedDay> &days)
{
    QStringList texts;
    for (const ExchangedDay &day : days)
        texts << ExchangedDay::dateText(day.date) + QLatin1Char(' ') +
                     ExchangedDay::weekdayName(day.weekday);
    return texts;
}

QString examplePath()
{
    return QFINDTESTDATA("../../examples/school-year-2026-2027.ics");
}

} // namespace

class TestCalendarFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void malformed_data();
    void malformed();
    void example_readsOneSchoolYear();
    void import_storesOnceAndSurvivesReopening();
    void import_malformedFileStoresNothing();
    void olderFile_gainsTheCalendarUnchanged();
};

void TestCalendarFile::parse_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QStringList>("holidays");
    QTest::addColumn<QStringList>("workdays");
    QTest::addColumn<int>("passedOver");

    QTest::newRow("one all-day holiday")
        << allDay("20261001", "20261008", "国庆节") << QStringList{"国庆节 2026年10月1日 - 10月7日"}
        << QStringList() << 0;
    QTest::newRow("one day without DTEND")
        << allDay("20270405", "", "清明节") << QStringList{"清明节 2027年4月5日 - 4月5日"}
        << QStringList() << 0;
    QTest::newRow("across New Year")
        << allDay("20261231", "20270103", "元旦")
        << QStringList{"元旦 2026年12月31日 - 2027年1月2日"} << QStringList() << 0;
    QTest::newRow("leap day") << allDay("20280229", "20280301", "闰日")
                              << QStringList{"闰日 2028年2月29日 - 2月29日"} << QStringList() << 0;
    QTest::newRow("long name is cut to 8")
        << allDay("20270710", "20270901", "二零二七年暑假放假期间")
        << QStringList{"二零二七年暑假放 2027年7月10日 - 8月31日"} << QStringList() << 0;
    QTest::newRow("working day following Monday")
        << allDay("20260927", "20260928", "调休上班",
                  "CATEGORIES:WORKDAY\r\nX-ZORVANE-FOLLOWS:MO\r\n")
        << QStringList() << QStringList{"2026-09-27 星期一"} << 0;
    QTest::newRow("working days, 上班 among categories, Friday")
        << allDay("20261010", "20261012", "补课",
                  "CATEGORIES:学校,上班\r\nX-ZORVANE-FOLLOWS:fr\r\n")
        << QStringList() << QStringList{"2026-10-10 星期五", "2026-10-11 星期五"} << 0;
    QTest::newRow("working day without a weekday follows Monday")
        << allDay("20270425", "20270426", "调休", "CATEGORIES:workday\r\n") << QStringList()
        << QStringList{"2027-04-25 星期一"} << 0;
    QTest::newRow("timed and repeating events are passed over")
        << allDay("20261001", "20261002", "国庆") +
               "BEGIN:VEVENT\r\nUID:m@test\r\nDTSTAMP:20260801T000000Z\r\n"
               "DTSTART:20261120T190000\r\nDTEND:20261120T203000\r\nSUMMARY:家长会\r\nEND:"
               "VEVENT\r\n" +
               allDay("20260101", "20260102", "元旦", "RRULE:FREQ=YEARLY\r\n")
        << QStringList{"国庆 2026年10月1日 - 10月1日"} << QStringList() << 2;
    QTest::newRow("no events") << QByteArray() << QStringList() << QStringList() << 0;
}

void TestCalendarFile::parse()
{
    QFETCH(QByteArray, events);
    QFETCH(QStringList, holidays);
    QFETCH(QStringList, workdays);
    QFETCH(int, passedOver);

    const CalendarFile::Contents contents = CalendarFile::parse(calendar(events));
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QCOMPARE(holidayTexts(contents.holidays), holidays);
    QCOMPARE(workdayTexts(contents.workdays), workdays);
    QCOMPARE(contents.passedOver, passedOver);
}

void TestCalendarFile::malformed_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a calendar") << QByteArray("计划名,playtime\r\n早上,7:00:00\r\n");
    QTest::newRow("cut off") << calendar(allDay("20261001", "20261008", "国庆节")).left(120);
    QTest::newRow("a bad date") << calendar(allDay("20261301", "20261302", "坏日子"));
    QTest::newRow("end before start") << calendar(allDay("20261008", "20261001", "倒过来"));
    QTest::newRow("longer than a year") << calendar(allDay("20260101", "20270301", "太长"));
    QTest::newRow("unknown weekday") << calendar(
        allDay("20260927", "", "调休", "CATEGORIES:WORKDAY\r\nX-ZORVANE-FOLLOWS:XX\r\n"));
    QTest::newRow("an unclosed event")
        << calendar("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261001\r\nSUMMARY:国庆\r\n");
    QTest::newRow("binary") << QByteArray("BEGIN:VCALENDAR\r\n\0\0\0END:VCALENDAR\r\n", 36);
}

void TestCalendarFile::malformed()
{
    QFETCH(QByteArray, text);

    const CalendarFile::Contents contents = CalendarFile::parse(text);
    QVERIFY(!contents.ok);
    QVERIFY(!contents.error.isEmpty());
    QVERIFY(contents.holidays.isEmpty());
    QVERIFY(contents.workdays.isEmpty());
}

void TestCalendarFile::example_readsOneSchoolYear()
{
    const CalendarFile::Contents contents = CalendarFile::read(examplePath());
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QCOMPARE(holidayTexts(contents.holidays),
             QStringList({"国庆节 2026年10月1日 - 10月7日", "元旦 2026年12月31日 - 2027年1月2日",
                          "寒假 2027年1月23日 - 2月21日", "清明节 2027年4月5日 - 4月5日",
                          "劳动节 2027年5月1日 - 5月5日", "端午节 2027年6月9日 - 6月11日",
                          "暑假 2027年7月10日 - 8月31日"}));
    QCOMPARE(workdayTexts(contents.workdays),
             QStringList({"2026-09-27 星期一", "2026-10-10 星期五", "2027-04-25 星期一",
                          "2027-05-08 星期三"}));
    QCOMPARE(contents.passedOver, 1);
}

void TestCalendarFile::import_storesOnceAndSurvivesReopening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    ScriptedPrompter prompter;
    const CalendarFile::Contents contents = CalendarFile::read(examplePath());
    QVERIFY(contents.ok);
    {
        Database db(path, &prompter);
        QVERIFY(db.open());
        QCOMPARE(db.addHoliday({"国庆", "10月1日", "10月7日"}), Database::Result::Done);
        int added = -1;
        QCOMPARE(db.addCalendar(contents.holidays, contents.workdays, &added),
                 Database::Result::Done);
        QCOMPARE(added, 11);
        QCOMPARE(db.addCalendar(contents.holidays, contents.workdays, &added),
                 Database::Result::Done);
        QCOMPARE(added, 0);
    }
    Database again(path, &prompter);
    QVERIFY(again.open());
    QCOMPARE(holidayTexts(again.datedHolidays()), holidayTexts(contents.holidays));
    QCOMPARE(workdayTexts(again.exchangedDays()), workdayTexts(contents.workdays));
    QCOMPARE(again.holidaysByStartDate().size(), 1); // the recurring list is untouched
    QVERIFY(prompter.shown.isEmpty());
}

void TestCalendarFile::import_malformedFileStoresNothing()
{
    QTemporaryDir dir;
    const QString ics = dir.filePath(QStringLiteral("bad.ics"));
    QFile file(ics);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendar(allDay("20261001", "20261008", "国庆节") +
                        allDay("20261301", "20261302", "坏日子")));
    file.close();

    const CalendarFile::Contents contents = CalendarFile::read(ics);
    QVERIFY(!contents.ok);
    QVERIFY(!contents.error.isEmpty());
    Database db(dir.filePath(QStringLiteral("data.dat")));
    QVERIFY(db.open());
    QCOMPARE(db.addCalendar(contents.holidays, contents.workdays), Database::Result::Done);
    QVERIFY(db.datedHolidays().isEmpty());
    QVERIFY(db.exchangedDays().isEmpty());
}

// A file of the first version: its three tables keep their rows, forms and
// order; the calendar's tables are added beside them.
void TestCalendarFile::olderFile_gainsTheCalendarUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    QVERIFY(SqliteFile::exec(
        path, {"CREATE TABLE main (\"计划名\" TEXT)",
               "CREATE TABLE list (\"计划名\" TEXT, \"playtime\" TEXT, \"playname\" TEXT, "
               "\"endtime\" TEXT, \"volu\" INTEGER, \"xq1\" TEXT, \"xq2\" TEXT, \"xq3\" TEXT, "
               "\"xq4\" TEXT, \"xq5\" TEXT, \"xq6\" TEXT, \"xq7\" TEXT)",
               "CREATE TABLE holiday (\"honame\" TEXT, \"startdate\" TEXT, \"enddate\" TEXT)",
               "INSERT INTO holiday VALUES ('国庆', '10月1日', '10月7日'), ('春节', '2月1日', "
               "'2月7日')",
               "PRAGMA user_version = 1"}));
    const QStringList holidayRows =
        SqliteFile::column(path, "SELECT honame || startdate || enddate FROM holiday");

    ScriptedPrompter prompter;
    Database db(path, &prompter);
    QVERIFY(db.open());
    QVERIFY(db.hasCalendar());
    QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"), QStringList{"2"});
    QCOMPARE(SqliteFile::column(path, "SELECT honame || startdate || enddate FROM holiday"),
             holidayRows);
    QCOMPARE(db.addDatedHoliday({"春节", 2027, "2月6日", "2月12日"}), Database::Result::Done);
    QString takenBy;
    QCOMPARE(db.addDatedHoliday({"新春", 2027, "2月6日", "2月12日"}, &takenBy),
             Database::Result::Taken);
    QCOMPARE(takenBy, QStringLiteral("春节"));
    QCOMPARE(db.addDatedHoliday({"春节", 2028, "2月6日", "2月12日"}), Database::Result::Done);
    QCOMPARE(db.addExchangedDay({QDate(2026, 9, 27), 2}), Database::Result::Done);
    int weekday = 0;
    QCOMPARE(db.addExchangedDay({QDate(2026, 9, 27), 6}, &weekday), Database::Result::Taken);
    QCOMPARE(weekday, 2);
    QCOMPARE(db.deleteExchangedDay(QDate(2026, 9, 27)), Database::Result::Done);
    QCOMPARE(db.deleteDatedHoliday(2028, "2月6日", "2月12日"), Database::Result::Done);
    QCOMPARE(db.deleteDatedHoliday(2028, "2月6日", "2月12日"), Database::Result::NotFound);
    QCOMPARE(holidayTexts(db.datedHolidays()), QStringList{"春节 2027年2月6日 - 2月12日"});
    QVERIFY(db.exchangedDays().isEmpty());
    QCOMPARE(db.holidaysByStartDate().first().honame, QStringLiteral("春节"));
    QVERIFY(prompter.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendarfile.moc"
