// Reading an iCalendar file into the school calendar, and storing what was
// read in data.dat: all-day events become dated holidays, events marked as
// working days exchanged days; a malformed file stores nothing.

#include "common/scriptedprompter.h"
#include "data/calendarfile.h"
#include "data/database.h"
#include "data/dataschema.h"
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

// Builds one event of seven lines, or six when the end is empty and DTEND is left out; extra lines
// go in before END:VEVENT and must end in CRLF. DTEND is exclusive in iCalendar, so the end is the
// day after the last one. The title goes into the UID as hex, which keeps that line plain ASCII
// whatever bytes the title holds.
QByteArray allDay(const QByteArray &start, const QByteArray &end, const QByteArray &summary,
                  const QByteArray &extra = QByteArray())
{
    QByteArray event = "BEGIN:VEVENT\r\nUID:" + start + summary.toHex() +
                       "@test\r\nDTSTAMP:20260801T000000Z\r\nDTSTART;VALUE=DATE:" + start + "\r\n";
    if (!end.isEmpty())
        event += "DTEND;VALUE=DATE:" + end + "\r\n";
    return event + "SUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\n";
}

// One text per holiday, in the order given, so comparing two lists also checks the order of the
// entries.
QStringList holidayTexts(const QList<DatedHoliday> &holidays)
{
    QStringList texts;
    for (const DatedHoliday &holiday : holidays)
        texts << holiday.honame + QLatin1Char(' ') + holiday.daysText();
    return texts;
}

// The weekday is the one whose timetable the date follows, not the date's own: 2027-02-07 is a
// Sunday, and a row below expects it as 星期一.
QStringList workdayTexts(const QList<ExchangedDay> &days)
{
    QStringList texts;
    for (const ExchangedDay &day : days)
        texts << ExchangedDay::dateText(day.date) + QLatin1Char(' ') +
                     ExchangedDay::weekdayName(day.weekday);
    return texts;
}

// QFINDTESTDATA also looks relative to this source file, so the test need not be started from a
// particular directory.
QString examplePath()
{
    return QFINDTESTDATA("../../examples/school-year-2026-2027.ics");
}

} // namespace

// Qt Test pairs a slot with its rows by name: parse_data() fills the table and parse() then runs
// once for each row. Renaming one without the other leaves the test without its data.
class TestCalendarFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void conflicts_data();
    void conflicts();
    void refused_data();
    void refused();
    void refused_tooLargeOrTooSlow();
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
    // Input that is not used is reported in three ways. passedOver counts timed and repeating
    // events, unknownLines counts lines that could not be made out, and skipped names each broken
    // event with its line and the reason.
    QTest::addColumn<int>("passedOver");
    QTest::addColumn<int>("unknownLines");
    QTest::addColumn<QStringList>("skipped");

    const QStringList none;
    // The exclusive DTEND of 8 October makes 7 October the last day off.
    QTest::newRow("one all-day holiday")
        << allDay("20261001", "20261008", "国庆节") << QStringList{"国庆节 2026年10月1日 - 10月7日"}
        << none << 0 << 0 << none;
    QTest::newRow("one day without DTEND")
        << allDay("20270405", "", "清明节") << QStringList{"清明节 2027年4月5日 - 4月5日"} << none
        << 0 << 0 << none;
    // Read strictly, an end equal to the start would leave no day at all; it is taken as one day.
    // An end before the start is an error, as the row with several bad events shows.
    QTest::newRow("DTEND on the day itself is one day")
        << allDay("20270405", "20270405", "清明节") << QStringList{"清明节 2027年4月5日 - 4月5日"}
        << none << 0 << 0 << none;
    // The start day counts: P5D from 1 May covers 1 to 5 May.
    QTest::newRow("DURATION instead of DTEND")
        << allDay("20270501", "", "劳动节", "DURATION:P5D\r\n")
        << QStringList{"劳动节 2027年5月1日 - 5月5日"} << none << 0 << 0 << none;
    // The text names the year of the end only where it differs from that of the start.
    QTest::newRow("across New Year, December of the year before")
        << allDay("20261231", "20270103", "元旦(休)", "X-APPLE-SPECIAL-DAY:WORK-HOLIDAY\r\n")
        << QStringList{"元旦(休) 2026年12月31日 - 2027年1月2日"} << none << 0 << 0 << none;
    QTest::newRow("leap day") << allDay("20280229", "20280301", "闰日")
                              << QStringList{"闰日 2028年2月29日 - 2月29日"} << none << 0 << 0
                              << none;
    QTest::newRow("366 days of a leap year")
        << allDay("20280101", "20290101", "全年") << QStringList{"全年 2028年1月1日 - 12月31日"}
        << none << 0 << 0 << none;
    // A dated holiday holds one year and two days without a year, so 1 March 2026 to 1 March 2027
    // would read like the single day 1 March. The range is therefore expected in two pieces: up to
    // 28 February, and 1 March alone.
    QTest::newRow("366 days to the same day of the next year")
        << allDay("20260301", "20270302", "长假")
        << QStringList{"长假 2026年3月1日 - 2027年2月28日", "长假 2027年3月1日 - 3月1日"} << none
        << 0 << 0 << none;
    QTest::newRow("long name is cut to 8")
        << allDay("20270710", "20270901", "二零二七年暑假放假期间")
        << QStringList{"二零二七年暑假放 2027年7月10日 - 8月31日"} << none << 0 << 0 << none;
    // Nothing here names a weekday to follow, so Monday is expected. The same holds for the next
    // three rows, whichever mark makes the day a working day.
    QTest::newRow("working day by X-APPLE-SPECIAL-DAY")
        << allDay("20270207", "20270208", "春节调整", "X-APPLE-SPECIAL-DAY:ALTERNATE-WORKDAY\r\n")
        << none << QStringList{"2027-02-07 星期一"} << 0 << 0 << none;
    QTest::newRow("working day by (班)") << allDay("20270207", "20270208", "春节(班)") << none
                                         << QStringList{"2027-02-07 星期一"} << 0 << 0 << none;
    QTest::newRow("working day by （班）") << allDay("20270220", "20270221", "春节（班）") << none
                                           << QStringList{"2027-02-20 星期一"} << 0 << 0 << none;
    QTest::newRow("working day by 补班") << allDay("20260927", "20260928", "国庆补班") << none
                                         << QStringList{"2026-09-27 星期一"} << 0 << 0 << none;
    QTest::newRow("working day following Monday by CATEGORIES")
        << allDay("20260927", "20260928", "调整", "CATEGORIES:WORKDAY\r\nX-ZORVANE-FOLLOWS:MO\r\n")
        << none << QStringList{"2026-09-27 星期一"} << 0 << 0 << none;
    // An event of several days gives one exchanged day per date, all following the same weekday.
    // The mark is found inside a list of categories, and the weekday code may be in small letters.
    QTest::newRow("working days, 上班 among categories, Friday")
        << allDay("20261010", "20261012", "补课",
                  "CATEGORIES:学校,上班\r\nX-ZORVANE-FOLLOWS:fr\r\n")
        << none << QStringList{"2026-10-10 星期五", "2026-10-11 星期五"} << 0 << 0 << none;
    QTest::newRow("day off by (休) and WORK-HOLIDAY")
        << allDay("20270211", "20270218", "春节(休)", "X-APPLE-SPECIAL-DAY:WORK-HOLIDAY\r\n")
        << QStringList{"春节(休) 2027年2月11日 - 2月17日"} << none << 0 << 0 << none;
    QTest::newRow("weekday from the title")
        << allDay("20270425", "20270426", "调休上班（按星期五课表）") << none
        << QStringList{"2027-04-25 星期五"} << 0 << 0 << none;
    // The short form 周三 is understood as well as 星期三, also with other text around it.
    QTest::newRow("weekday from the description")
        << allDay("20270508", "20270509", "补班", "DESCRIPTION:本日按周三上课\\n全天\r\n") << none
        << QStringList{"2027-05-08 星期三"} << 0 << 0 << none;
    // Three odd lines go in and two are counted: iCalendar allows private properties that start
    // with X-.
    QTest::newRow("non-standard lines are passed over and counted")
        << allDay("20261001", "20261002", "国庆",
                  "LUNAR-DATE:八月廿一\r\nX-WR-ANYTHING:1\r\nthis is no property\r\n")
        << QStringList{"国庆 2026年10月1日 - 10月1日"} << none << 0 << 2 << none;
    // The two counted lines are DTSTART, for its unknown parameter, and the weekday XX. Neither
    // costs the event: the date is still read, and the weekday falls back to Monday.
    QTest::newRow("unknown parameter and unknown weekday")
        << QByteArray("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE;LUNAR=1:20261001\r\nSUMMARY:国庆(班)\r\n"
                      "X-ZORVANE-FOLLOWS:XX\r\nEND:VEVENT\r\n")
        << none << QStringList{"2026-10-01 星期一"} << 0 << 2 << none;
    // A line break followed by one space or tab continues the line before, and both are dropped:
    // 2026 and 1001 join to 20261001. The second fold uses a tab and lies between two Chinese
    // characters.
    QTest::newRow("folded lines")
        << QByteArray(
               "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:2026\r\n 1001\r\nSUMMARY:国\r\n\t庆\r\nEND:"
               "VEVENT\r\n")
        << QStringList{"国庆 2026年10月1日 - 10月1日"} << none << 0 << 0 << none;
    QTest::newRow("bad events among good ones are passed over and listed")
        << allDay("20261301", "20261302", "坏日子") + allDay("20261008", "20261001", "倒过来") +
               allDay("20260101", "20270301", "太长") + allDay("20261001", "20261008", "国庆节") +
               "BEGIN:VEVENT\r\nSUMMARY:无日期\r\nEND:VEVENT\r\n"
        << QStringList{"国庆节 2026年10月1日 - 10月7日"} << none << 0 << 0
        << QStringList{"第 4 行“坏日子”：日期无效", "第 11 行“倒过来”：结束早于开始",
                       "第 18 行“太长”：长于一年（424 天）", "第 32 行“无日期”：没有开始日期"};
    // The last event is an all-day one, but its RRULE is enough to pass it over, so the count is
    // 2.
    QTest::newRow("timed and repeating events are passed over")
        << allDay("20261001", "20261002", "国庆") +
               "BEGIN:VEVENT\r\nUID:m@test\r\nDTSTAMP:20260801T000000Z\r\n"
               "DTSTART:20261120T190000\r\nDTEND:20261120T203000\r\nSUMMARY:家长会\r\nEND:"
               "VEVENT\r\n" +
               allDay("20260101", "20260102", "元旦", "RRULE:FREQ=YEARLY\r\n")
        << QStringList{"国庆 2026年10月1日 - 10月1日"} << none << 2 << 0 << none;
    // The alarm has a SUMMARY of its own. Taken for the event's, 上班 would turn the holiday into a
    // working day.
    QTest::newRow("an alarm inside an event is not read as the event")
        << allDay(
               "20261001", "20261002", "国庆",
               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nSUMMARY:上班\r\nEND:VALARM\r\n")
        << QStringList{"国庆 2026年10月1日 - 10月1日"} << none << 0 << 0 << none;
    QTest::newRow("no events") << QByteArray() << none << none << 0 << 0 << none;
}

void TestCalendarFile::parse()
{
    QFETCH(QByteArray, events);
    QFETCH(QStringList, holidays);
    QFETCH(QStringList, workdays);
    QFETCH(int, passedOver);
    QFETCH(int, unknownLines);
    QFETCH(QStringList, skipped);

    const CalendarFile::Contents contents = CalendarFile::parse(calendar(events));
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QCOMPARE(holidayTexts(contents.holidays()), holidays);
    QCOMPARE(workdayTexts(contents.workdays()), workdays);
    QCOMPARE(contents.passedOver, passedOver);
    QCOMPARE(contents.unknownLines, unknownLines);
    // The count and the list of unknown lines must agree.
    QCOMPARE(contents.unknown.size(), unknownLines);
    QCOMPARE(contents.skipped, skipped);
    if (unknownLines == 1)
        QCOMPARE(contents.unknownText(), QStringLiteral("跳过 1 行无法识别的内容"));
}

// Nothing marked both ways or overlapping is taken as clear: such rows are
// flagged for the operator and left out of what is stored by default.
void TestCalendarFile::conflicts_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QStringList>("flagged"); // kind, name and first day of each flagged row
    QTest::addColumn<QStringList>("holidays");

    // One event marked both ways is expected as two flagged rows, the working day first and then
    // the holiday, and neither is in the default lists.
    QTest::newRow("marked both ways")
        << allDay("20270207", "20270208", "春节(休)", "X-APPLE-SPECIAL-DAY:ALTERNATE-WORKDAY\r\n")
        << QStringList{"W 春节(休) 2027-02-07 既标为上班又标为休息",
                       "H 春节(休) 2027-02-07 既标为上班又标为休息"}
        << QStringList();
    QTest::newRow("a title marked both ways")
        << allDay("20270207", "", "春节(休)(班)")
        << QStringList{"W 春节(休)(班) 2027-02-07 既标为上班又标为休息",
                       "H 春节(休)(班) 2027-02-07 既标为上班又标为休息"}
        << QStringList();
    QTest::newRow("a working day inside a holiday of the same file")
        << allDay("20270211", "20270218", "春节") + allDay("20270214", "", "上班") +
               allDay("20271001", "20271008", "国庆节")
        << QStringList{"H 春节 2027-02-11 含有调休上班日（第 11 行）",
                       "W 上班 2027-02-14 落在节假日“春节”（2027年2月11日 - 2月17日，第 4 行）之内"}
        << QStringList{"国庆节 2027年10月1日 - 10月7日"};
}

void TestCalendarFile::conflicts()
{
    QFETCH(QByteArray, events);
    QFETCH(QStringList, flagged);
    QFETCH(QStringList, holidays);

    const CalendarFile::Contents contents = CalendarFile::parse(calendar(events));
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QStringList found;
    for (const CalendarFile::Event &event : contents.events) {
        if (!event.conflict.isEmpty())
            found << QStringLiteral("%1 %2 %3 %4")
                         .arg(event.kind == CalendarFile::Event::Kind::Workday ? "W" : "H",
                              event.name, ExchangedDay::dateText(event.first), event.conflict);
    }
    // The flagged rows are collected in the order of contents.events, so this comparison fixes
    // that order too.
    QCOMPARE(found, flagged);
    QCOMPARE(holidayTexts(contents.holidays()), holidays);
    // No row has a working day free of conflict, so none may be left to store; a row that adds one
    // needs its own column for it.
    QVERIFY(contents.workdays().isEmpty());
}

void TestCalendarFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray() << QString("文件是空的");
    QTest::newRow("not a calendar")
        << QByteArray("计划名,playtime\r\n早上,7:00:00\r\n")
        << QString("第 1 行：不是 iCalendar 日历文件（应以 BEGIN:VCALENDAR "
                   "开始，这里是“计划名,playtime”）");
    QTest::newRow("cut off")
        << calendar(allDay("20261001", "20261008", "国庆节")).left(120)
        << QString("第 4 行的 BEGIN:VEVENT 没有结束（END:VEVENT），文件不完整，可能被截断");
    // The 15 bytes taken off are exactly END:VCALENDAR with its CRLF, so the event is complete and
    // only the calendar stays open.
    QTest::newRow("no END:VCALENDAR")
        << calendar(allDay("20261001", "20261008", "国庆节")).chopped(15)
        << QString("第 1 行的 BEGIN:VCALENDAR 没有结束（END:VCALENDAR），文件不完整，可能被截断");
    QTest::newRow("mismatched END")
        << calendar("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261001\r\nEND:VTODO\r\n")
        << QString("第 6 行：END:VTODO 与第 4 行的 BEGIN:VEVENT 不配对");
    // The length is given because QByteArray would otherwise stop at the first zero byte: 17 + 5
    // bytes for two lines, 3 zeros and 15 for the last line make 40.
    QTest::newRow("binary") << QByteArray("BEGIN:VCALENDAR\r\nX:1\r\n\0\0\0END:VCALENDAR\r\n", 40)
                            << QString("第 3 行：含有二进制内容，不是文本文件");
    QTest::newRow("not UTF-8") << calendar(allDay("20261001", "", "\xb9\xfa\xc7\xec"))
                               << QString("第 8 行：不是 UTF-8 文字");
}

void TestCalendarFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);

    const CalendarFile::Contents contents = CalendarFile::parse(text);
    QVERIFY(!contents.ok);
    QCOMPARE(contents.error, error);
    // A refused file hands over no events, not even those read before the error, so nothing of it
    // can be stored.
    QVERIFY(contents.events.isEmpty());
}

void TestCalendarFile::refused_tooLargeOrTooSlow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ics"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray filler = calendar(QByteArray());
    // The filler alone is as large as the limit, so the lines around it push the file over.
    filler.insert(filler.indexOf("END:VCALENDAR"), QByteArray(CalendarFile::MaxBytes, 'x'));
    file.write(filler);
    file.close();
    const CalendarFile::Contents big = CalendarFile::read(path);
    QVERIFY(!big.ok);
    QVERIFY2(big.error.startsWith(QStringLiteral("文件太大")), qPrintable(big.error));

    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "X-FILLER:1\r\n";
    const CalendarFile::Contents slow = CalendarFile::parse(calendar(many), QDeadlineTimer(0));
    QVERIFY(!slow.ok);
    QCOMPARE(slow.error, QStringLiteral("第 1024 行：读取超过 30 秒，已停止"));
}

void TestCalendarFile::example_readsOneSchoolYear()
{
    const CalendarFile::Contents contents = CalendarFile::read(examplePath());
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QCOMPARE(holidayTexts(contents.holidays()),
             QStringList({"国庆节 2026年10月1日 - 10月7日", "元旦 2026年12月31日 - 2027年1月2日",
                          "寒假 2027年1月23日 - 2月21日", "清明节 2027年4月5日 - 4月5日",
                          "劳动节 2027年5月1日 - 5月5日", "端午节 2027年6月9日 - 6月11日",
                          "暑假 2027年7月10日 - 8月31日"}));
    QCOMPARE(workdayTexts(contents.workdays()),
             QStringList({"2026-09-27 星期一", "2026-10-10 星期五", "2027-04-25 星期一",
                          "2027-05-08 星期三"}));
    // One event of the example is neither a holiday nor a working day and is only counted.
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
        // The inner scope closes this database before the file is opened again, so the later
        // checks read what was stored and not what this object remembers.
        Database db(path, &prompter);
        QVERIFY(db.open());
        // A recurring holiday over the same days as the example's first one; it must not keep the
        // dated one from being added.
        QCOMPARE(db.addHoliday({"国庆", "10月1日", "10月7日"}), Database::Result::Done);
        int added = -1;
        QCOMPARE(db.calendar().addCalendar(contents.holidays(), contents.workdays(), &added),
                 Database::Result::Done);
        // Seven holidays and four working days.
        QCOMPARE(added, 11);
        // Importing the same calendar again succeeds and adds nothing. The variable still holds 11
        // here, so the 0 below must come from this call.
        QCOMPARE(db.calendar().addCalendar(contents.holidays(), contents.workdays(), &added),
                 Database::Result::Done);
        QCOMPARE(added, 0);
    }
    Database again(path, &prompter);
    QVERIFY(again.open());
    QCOMPARE(holidayTexts(again.calendar().datedHolidays()), holidayTexts(contents.holidays()));
    QCOMPARE(workdayTexts(again.calendar().exchangedDays()), workdayTexts(contents.workdays()));
    QCOMPARE(again.holidaysByStartDate().size(), 1); // the recurring list is untouched
    QVERIFY(prompter.shown.isEmpty());
}

// The first event is good and the second is bad and never closed. The whole file is refused rather
// than its good part kept, and adding the resulting empty lists succeeds without storing a row.
void TestCalendarFile::import_malformedFileStoresNothing()
{
    QTemporaryDir dir;
    const QString ics = dir.filePath(QStringLiteral("bad.ics"));
    QFile file(ics);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendar(allDay("20261001", "20261008", "国庆节") +
                        "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261301\r\n"));
    file.close();

    const CalendarFile::Contents contents = CalendarFile::read(ics);
    QVERIFY(!contents.ok);
    QVERIFY(!contents.error.isEmpty());
    Database db(dir.filePath(QStringLiteral("data.dat")));
    QVERIFY(db.open());
    QCOMPARE(db.calendar().addCalendar(contents.holidays(), contents.workdays()),
             Database::Result::Done);
    QVERIFY(db.calendar().datedHolidays().isEmpty());
    QVERIFY(db.calendar().exchangedDays().isEmpty());
}

// A file of the first version: its three tables keep their rows, forms and
// order; the calendar's tables and the plans by date are added beside them.
void TestCalendarFile::olderFile_gainsTheCalendarUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    // The old file is made with plain SQL, so it owes nothing to the current schema code. 国庆 goes
    // in before 春节, which makes a change of row order visible.
    QVERIFY(SqliteFile::exec(
        path, {"CREATE TABLE main (\"计划名\" TEXT)",
               "CREATE TABLE list (\"计划名\" TEXT, \"playtime\" TEXT, \"playname\" TEXT, "
               "\"endtime\" TEXT, \"volu\" INTEGER, \"xq1\" TEXT, \"xq2\" TEXT, \"xq3\" TEXT, "
               "\"xq4\" TEXT, \"xq5\" TEXT, \"xq6\" TEXT, \"xq7\" TEXT)",
               "CREATE TABLE holiday (\"honame\" TEXT, \"startdate\" TEXT, \"enddate\" TEXT)",
               "INSERT INTO holiday VALUES ('国庆', '10月1日', '10月7日'), ('春节', '2月1日', "
               "'2月7日')",
               "PRAGMA user_version = 1"}));
    // Taken before Database opens the file, as the state to compare with afterwards.
    const QStringList holidayRows =
        SqliteFile::column(path, "SELECT honame || startdate || enddate FROM holiday");

    ScriptedPrompter prompter;
    Database db(path, &prompter);
    QVERIFY(db.open());
    QVERIFY(db.calendar().hasCalendar());
    QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"),
             QStringList{QString::number(DataSchema::CurrentVersion)});
    QCOMPARE(SqliteFile::column(path, "SELECT honame || startdate || enddate FROM holiday"),
             holidayRows);
    // An empty list could also come from a failed read; the flag tells the two apart.
    bool read = false;
    QVERIFY(db.periods().planPeriods(&read).isEmpty());
    QVERIFY(read);
    QCOMPARE(db.periods().addPlanPeriod({"考试周", 2027, "1月11日", "1月15日"}),
             Database::Result::Done);
    QCOMPARE(db.periods().planPeriods().size(), 1);
    QCOMPARE(db.calendar().addDatedHoliday({"春节", 2027, "2月6日", "2月12日"}),
             Database::Result::Done);
    QString takenBy;
    // The same days of the same year are refused even under another name, and the name already
    // there is handed back. The same days of 2028 are free, as the next call shows.
    QCOMPARE(db.calendar().addDatedHoliday({"新春", 2027, "2月6日", "2月12日"}, &takenBy),
             Database::Result::Taken);
    QCOMPARE(takenBy, QStringLiteral("春节"));
    QCOMPARE(db.calendar().addDatedHoliday({"春节", 2028, "2月6日", "2月12日"}),
             Database::Result::Done);
    QCOMPARE(db.calendar().addExchangedDay({QDate(2026, 9, 27), 2}), Database::Result::Done);
    int weekday = 0;
    // A date can follow only one weekday. The second entry is refused and the stored weekday 2 is
    // handed back, not the 6 that was asked for.
    QCOMPARE(db.calendar().addExchangedDay({QDate(2026, 9, 27), 6}, &weekday),
             Database::Result::Taken);
    QCOMPARE(weekday, 2);
    QCOMPARE(db.calendar().deleteExchangedDay(QDate(2026, 9, 27)), Database::Result::Done);
    QCOMPARE(db.calendar().deleteDatedHoliday(2028, "2月6日", "2月12日"), Database::Result::Done);
    // Deleting what is already gone is reported as NotFound, not as Done.
    QCOMPARE(db.calendar().deleteDatedHoliday(2028, "2月6日", "2月12日"),
             Database::Result::NotFound);
    QCOMPARE(holidayTexts(db.calendar().datedHolidays()),
             QStringList{"春节 2027年2月6日 - 2月12日"});
    QVERIFY(db.calendar().exchangedDays().isEmpty());
    // 春节 was inserted second but starts in February, so it comes first. The order goes by date and
    // not by text, where 10月1日 would sort before 2月1日.
    QCOMPARE(db.holidaysByStartDate().first().honame, QStringLiteral("春节"));
    QVERIFY(prompter.shown.isEmpty());
}

// Needs no display, since the macro creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendarfile.moc"
