// The calendar parts of the holiday page: adding and deleting holiday
// periods of one year and exchanged days with their checks and messages,
// importing a calendar file through its preview, and the dialogs' lists.

#include "app/lookaheaddialog.h"
#include "bellini.h"
#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "data/database.h"
#include "options/calendareditor.h"
#include "options/calendarimportdialog.h"
#include "options/calendarpage.h"
#include "options/datedholidaydialog.h"
#include "options/holidaypage.h"
#include "options/planperioddialog.h"
#include "options/yeargrid.h"
#include "playback/belltable.h"
#include "settings/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A holiday feed as the tests make it: 春节 off with its two working days,
// one of them inside the holiday (a conflict), a line no calendar defines and
// an event ending before it starts.
QByteArray feed()
{
    // Builds one event block. The end date goes into DTEND, which iCalendar takes as the first day
    // after the event, so "20270214" makes 2月13日 the last day off. extra has to bring its own line
    // break, because END:VEVENT is appended right behind it.
    const auto event = [](const char *start, const char *end, const char *summary,
                          const char *extra) {
        // The explicit QByteArray on the left is what makes the following + signs concatenate; two
        // bare char pointers could not be added.
        return QByteArray("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:") + start +
               "\r\nDTEND;VALUE=DATE:" + end + "\r\nSUMMARY:" + summary + "\r\n" + extra +
               "END:VEVENT\r\n";
    };
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//feed//ZH\r\n"
           "LUNAR-CALENDAR:TRUE\r\n" +
           event("20270206", "20270214", "春节(休)", "X-APPLE-SPECIAL-DAY:WORK-HOLIDAY\r\n") +
           event("20270131", "20270201", "春节(班)", "X-APPLE-SPECIAL-DAY:ALTERNATE-WORKDAY\r\n") +
           event("20270213", "20270214", "春节补班（按周五）", "") +
           event("20270405", "20270404", "清明节(休)", "") + "END:VCALENDAR\r\n";
}

// Writes the feed into the test's temporary folder and returns its path, or a null string when
// opening or writing fails. readImport() gives no contents for a null path, so the caller's
// QVERIFY(contents) then stops the test.
QString writeFeed(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("feed.ics"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(feed()) < 0)
        return QString();
    // The file is not closed by hand: the QFile destructor flushes and closes it on return, before
    // the caller can read the path.
    return path;
}

// Keeps the order of the list and any repeated names, so a comparison with it checks count and
// order as well.
QStringList holidayNames(const QList<DatedHoliday> &holidays)
{
    QStringList names;
    for (const DatedHoliday &holiday : holidays)
        names << holiday.honame;
    return names;
}

// QFINDTESTDATA gives an empty string when the file is not found, and the tests then fail at their
// check that readImport() returned contents.
QString examplePath()
{
    return QFINDTESTDATA("../../examples/school-year-2026-2027.ics");
}

// What one test works on: an empty database in a folder of its own, a prompter that answers from a
// queue and records what it was asked, and the editor over both. Each test function, and each data
// row, makes a new one, so nothing stored by one is seen by another.
struct Calendar
{
    // Relies on the order of the members: dir and prompter are declared before database, so they
    // exist when its constructor uses them.
    Calendar() : database(dir.filePath(QStringLiteral("data.dat")), &prompter) { database.open(); }

    // The texts the prompter has shown so far, in order. Questions count as well as notices, so a
    // test that queues answers finds the questions in this list too.
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Shown &shown : prompter.shown)
            texts << shown.text;
        return texts;
    }

    // Members are destroyed from the last to the first: the editor goes before the database it
    // refers to, and the folder is removed after the database that has its file in it.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Database database;
    CalendarEditor editor{database, prompter};
};

} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it supplies the rows, and the slot with the same name without the ending runs once
// for each row.
class TestCalendarEditor final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addDatedHoliday_data();
    void addDatedHoliday();
    void deleteAsksAndFindsByDays();
    void addExchangedDay_refusesATakenDate();
    void import_previewKeepsOnlyTheTickedEntries();
    void changesAreLogged();
    void lookAheadShowsBellNames();
    void import_malformedFileIsRefusedWithNothingStored();
    void import_weekdayDefaultIsShown_data();
    void import_weekdayDefaultIsShown();
    void import_conflictWaitsForTheOperator();
    void undoImport_takesBackOneImportOnly();
    void dialog_dayListsFollowTheYear();
    void addPlanPeriod_data();
    void addPlanPeriod();
    void planPeriod_dialogAndPage();
    void yearGrid_colouredDaysWithTheirReasons();
    void lookAhead_rightClickShowsTheDecidingRow_data();
    void lookAhead_rightClickShowsTheDecidingRow();
    void screenshots();
};

// A row with an empty message expects the call to succeed; any other text is the one message
// expected together with a refusal.
void TestCalendarEditor::addDatedHoliday_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<int>>("days"); // first month, day, last month, day
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    // The blanks around the name are trimmed before it is stored, and the repeated year is left
    // out of the second date.
    QTest::newRow("stored") << " 春节 " << 2027 << QList<int>{2, 6, 2, 12} << ""
                            << QStringList{"春节 2027年2月6日 - 2月12日"};
    // No year is given for the last day. As 1月2日 comes before 12月31日, the period ends in the
    // following year, 2027.
    QTest::newRow("across New Year") << "元旦" << 2026 << QList<int>{12, 31, 1, 2} << ""
                                     << QStringList{"元旦 2026年12月31日 - 2027年1月2日"};
    // A name of blanks counts as missing, although the string itself is not empty.
    QTest::newRow("blank name") << "  " << 2027 << QList<int>{2, 6, 2, 12} << "请输入节假日名称!"
                                << QStringList();
    QTest::newRow("leap day of a common year")
        << "闰日" << 2027 << QList<int>{2, 29, 3, 1} << "2027年没有这一天!" << QStringList();
    QTest::newRow("leap day of a leap year") << "闰日" << 2028 << QList<int>{2, 29, 2, 29} << ""
                                             << QStringList{"闰日 2028年2月29日 - 2月29日"};
    // The days are compared, not the name: 新春 is refused because 已有 holds the same days, and the
    // message names the holder. The test stores 已有 beforehand when it sees this row's name.
    QTest::newRow("taken") << "新春" << 2027 << QList<int>{1, 1, 1, 3}
                           << "这个日期段已被设置为:已有"
                           << QStringList{"已有 2027年1月1日 - 1月3日"};
}

void TestCalendarEditor::addDatedHoliday()
{
    QFETCH(QString, name);
    QFETCH(int, year);
    QFETCH(QList<int>, days);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    Calendar c;
    // 新春 is the key for the "taken" row. Renaming it in the data without changing it here would
    // leave the days free, and the row would fail.
    if (name == "新春")
        QVERIFY(c.editor.addDatedHoliday("已有", 2027, 1, 1, 1, 3));
    // The editor returns true exactly when the row expects no message, so the result and the
    // message are checked against the same column.
    QCOMPARE(c.editor.addDatedHoliday(name, year, days[0], days[1], days[2], days[3]),
             message.isEmpty());
    QCOMPARE(c.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QStringList texts;
    // Read back from the database rather than from the editor, so a refused call that had stored
    // something would show up here.
    for (const DatedHoliday &holiday : c.database.calendar().datedHolidays())
        texts << holiday.honame + ' ' + holiday.daysText();
    QCOMPARE(texts, stored);
}

// Plays one deletion three times: declined, confirmed, and confirmed again when the record is
// already gone.
void TestCalendarEditor::deleteAsksAndFindsByDays()
{
    Calendar c;
    QVERIFY(c.editor.addDatedHoliday("国庆", 2026, 10, 1, 10, 7));
    // A copy, so it still describes the holiday after the record is deleted and can be used for
    // the third attempt.
    const DatedHoliday holiday = c.database.calendar().datedHolidays().first();
    c.prompter.answers.enqueue(Prompter::Answer::No);
    QVERIFY(!c.editor.deleteDatedHoliday(holiday));
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(c.editor.deleteDatedHoliday(holiday));
    // The question comes before the search: this deletion is also confirmed with Yes, and the
    // missing record is reported only afterwards. That makes four messages, three questions and
    // one notice.
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(!c.editor.deleteDatedHoliday(holiday));
    QCOMPARE(c.messages(),
             QStringList({"是否真的删除国庆吗?", "是否真的删除国庆吗?", "是否真的删除国庆吗?",
                          "不会吧，竟然找不到这个记录！！！"}));
    QVERIFY(c.database.calendar().datedHolidays().isEmpty());
}

void TestCalendarEditor::addExchangedDay_refusesATakenDate()
{
    Calendar c;
    // Weekdays are numbered from Sunday as 1, so 2 is Monday and 6 is Friday.
    QVERIFY(c.editor.addExchangedDay(QDate(2026, 9, 27), 2));
    // One date can follow one weekday only. The second call is refused although it asks for
    // another weekday, and the message names the weekday already stored, Monday.
    QVERIFY(!c.editor.addExchangedDay(QDate(2026, 9, 27), 6));
    QCOMPARE(c.messages(), QStringList{"这一天已被设置为调休:按星期一"});
    QCOMPARE(c.database.calendar().exchangedDays(), QList<ExchangedDay>({{QDate(2026, 9, 27), 2}}));
}

void TestCalendarEditor::import_previewKeepsOnlyTheTickedEntries()
{
    Calendar c;
    const std::optional<CalendarFile::Contents> contents = c.editor.readImport(examplePath());
    QVERIFY(contents);
    // The default weekday 2 (Monday) and its reason are for working days whose event names no
    // weekday. Row 0 shows Monday as well, but its reason column points to a property of the file.
    CalendarImportDialog preview(*contents, 2, QStringLiteral("未注明，默认星期一"));
    auto *list = preview.findChild<QTableWidget *>(QStringLiteral("List1"));
    QVERIFY(list);
    // The example holds 7 holidays and 4 working days, shown together in one list. The order is
    // that of the file, so the row numbers below depend on the example staying as it is.
    QCOMPARE(list->rowCount(), 11);
    QCOMPARE(list->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("国庆节"));
    QCOMPARE(list->item(1, 3)->text(), QStringLiteral("2026年10月1日 - 10月7日（7天）"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("2026年9月27日 星期天"));
    auto *weekday = qobject_cast<QComboBox *>(list->cellWidget(0, 4));
    QVERIFY(weekday);
    QCOMPARE(weekday->currentText(), QStringLiteral("按星期一"));
    QVERIFY(list->item(0, 5)->text().contains(QStringLiteral("X-ZORVANE-FOLLOWS")));
    // Unticking one holiday and one working day leaves 7 - 1 = 6 holidays and 4 - 1 = 3 working
    // days, the 9 entries of the message.
    list->item(7, 0)->setCheckState(Qt::Unchecked); // 劳动节
    list->item(2, 0)->setCheckState(Qt::Unchecked); // 2026-10-10
    QVERIFY(c.editor.storeImport(preview.chosenHolidays(), preview.chosenWorkdays()));
    QCOMPARE(c.database.calendar().datedHolidays().size(), 6);
    QCOMPARE(c.database.calendar().exchangedDays().size(), 3);
    QCOMPARE(c.messages(), QStringList{"已导入9项。"});
    // Storing the whole file over the partial import adds the 2 entries left out before and counts
    // the other 9 as already there. Known entries are therefore no error, and storeImport() still
    // returns true.
    QVERIFY(c.editor.storeImport(contents->holidays(), contents->workdays()));
    QCOMPARE(c.messages().last(), QStringLiteral("已导入2项，9项已经存在。"));
}

void TestCalendarEditor::import_malformedFileIsRefusedWithNothingStored()
{
    Calendar c;
    const QString path = c.dir.filePath(QStringLiteral("bad.ics"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261001\r\n");
    // Has to come before readImport(): written data may still sit in the buffer of QFile until the
    // file is closed.
    file.close();

    QVERIFY(!c.editor.readImport(path));
    QVERIFY(!c.editor.readImport(QString())); // cancelled: no message
    // Two failed reads but one message, so the empty path of a cancelled choice has to stay
    // silent.
    QCOMPARE(c.messages(),
             QStringList{"无法导入“" + path +
                         "”：第 2 行的 BEGIN:VEVENT "
                         "没有结束（END:VEVENT），文件不完整，可能被截断。没有导入任何内容。"});
    QVERIFY(c.database.calendar().datedHolidays().isEmpty());
    QVERIFY(c.database.calendar().exchangedDays().isEmpty());
}

// Every working-day row shows the weekday it will follow and why: named by
// the file, else the operator's last choice, else Monday.
void TestCalendarEditor::import_weekdayDefaultIsShown_data()
{
    QTest::addColumn<bool>("choseBefore");
    QTest::addColumn<QString>("unnamed");
    QTest::addColumn<QString>("reason");

    QTest::newRow("nothing stored: Monday") << false << QStringLiteral("按星期一")
                                            << QStringLiteral("第 11 行  星期未注明，默认星期一");
    QTest::newRow("the last choice") << true << QStringLiteral("按星期四")
                                     << QStringLiteral("第 11 行  星期未注明，沿用上次的选择");
}

void TestCalendarEditor::import_weekdayDefaultIsShown()
{
    QFETCH(bool, choseBefore);
    QFETCH(QString, unnamed);
    QFETCH(QString, reason);

    Calendar c;
    if (choseBefore) {
        // Stored straight in the database, so the editor has to find the last choice in the stored
        // days. Of the two, Monday (2) and then Thursday (5), the second must win; it is later
        // both in date and in order of adding.
        QCOMPARE(c.database.calendar().addExchangedDay({QDate(2026, 9, 27), 2}),
                 Database::Result::Done);
        QCOMPARE(c.database.calendar().addExchangedDay({QDate(2026, 10, 10), 5}),
                 Database::Result::Done);
    }
    const std::optional<CalendarFile::Contents> contents = c.editor.readImport(writeFeed(c.dir));
    QVERIFY(contents);
    // The same two editor calls supply the weekday and the text explaining it, so the row and its
    // reason have to agree.
    CalendarImportDialog preview(*contents, c.editor.defaultWeekday(),
                                 c.editor.defaultWeekdayReason());
    auto *list = preview.findChild<QTableWidget *>(QStringLiteral("List1"));
    QCOMPARE(list->rowCount(), 3);
    // Only for rows of working days: they carry a combo box in column 4, and the cast result is
    // used without a check.
    const auto weekday = [list](int row) {
        return qobject_cast<QComboBox *>(list->cellWidget(row, 4))->currentText();
    };
    QCOMPARE(weekday(1), unnamed);
    QCOMPARE(list->item(1, 5)->text(), reason);
    // Row 2 names its weekday in the summary (按周五), so it shows Friday in both data rows, whatever
    // the default is.
    QCOMPARE(weekday(2), QStringLiteral("按星期五"));
    QCOMPARE(list->item(1, 0)->checkState(), Qt::Checked);

    // What the operator picks is what is stored.
    qobject_cast<QComboBox *>(list->cellWidget(1, 4))->setCurrentIndex(5); // 星期六
    // One entry is expected although the file has two working days: row 2 lies inside the holiday
    // and starts unticked. Index 5 of the combo box becomes weekday 7, since the list starts with
    // Monday and Monday is number 2.
    QCOMPARE(preview.chosenWorkdays(), QList<ExchangedDay>({{QDate(2027, 1, 31), 7}}));
    QCOMPARE(preview.lastChosenWeekday(), 7);
}

// A working day inside the holiday of the same file: both rows are shown
// red and unticked with the reason, the rest imported; the operator's tick
// decides. The preview says what it passed over.
void TestCalendarEditor::import_conflictWaitsForTheOperator()
{
    Calendar c;
    const std::optional<CalendarFile::Contents> contents = c.editor.readImport(writeFeed(c.dir));
    QVERIFY(contents);
    CalendarImportDialog preview(*contents, 2, QStringLiteral("未注明，默认星期一"));
    auto *list = preview.findChild<QTableWidget *>(QStringLiteral("List1"));
    // Rows stand in file order: 0 is the holiday 春节, 1 the working day of 1月31日, 2 the working day
    // of 2月13日. Rows 0 and 2 contradict each other, so neither is ticked, and row 1 is not
    // affected.
    QCOMPARE(list->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(2, 0)->checkState(), Qt::Unchecked);
    // 2月13日 is the last day of the holiday because the DTEND of 2月14日 is not part of it. Counting
    // the end day in, or dropping one day too many, would change this text.
    QVERIFY(list->item(2, 5)->text().contains(
        QStringLiteral("冲突：落在节假日“春节(休)”（2027年2月6日 - 2月13日，第 5 行）之内")));
    // Two kinds of things are passed over: a line that is not understood, given with its text, and
    // an event whose dates are impossible, given with the line it begins on and its summary.
    const QString passed = preview.findChild<QLabel *>(QStringLiteral("PassedOver"))->text();
    QVERIFY2(
        passed.contains(QStringLiteral("跳过 1 行无法识别的内容：第 4 行：LUNAR-CALENDAR:TRUE")),
        qPrintable(passed));
    QVERIFY2(passed.contains(QStringLiteral("第 22 行“清明节(休)”：结束早于开始")),
             qPrintable(passed));

    // With both conflicting rows unticked just 1月31日 is left, stored with the default weekday 2
    // that was handed to the preview.
    QVERIFY(c.editor.storeImport(preview.chosenHolidays(), preview.chosenWorkdays()));
    QVERIFY(c.database.calendar().datedHolidays().isEmpty());
    QCOMPARE(c.database.calendar().exchangedDays(), QList<ExchangedDay>({{QDate(2027, 1, 31), 2}}));
    // The holiday in row 0 stays unticked. The second import offers 1月31日 again, which is already
    // known and is not doubled, and adds 2月13日 with weekday 6, the Friday its summary names.
    list->item(2, 0)->setCheckState(Qt::Checked); // the operator: 2月13日 is worked
    QVERIFY(c.editor.storeImport(preview.chosenHolidays(), preview.chosenWorkdays()));
    QCOMPARE(c.database.calendar().exchangedDays(),
             QList<ExchangedDay>({{QDate(2027, 1, 31), 2}, {QDate(2027, 2, 13), 6}}));
}

// Two imports and a day entered by hand between them: taking back the first
// removes what it added, and nothing of the second or of the hand.
void TestCalendarEditor::undoImport_takesBackOneImportOnly()
{
    Calendar c;
    const std::optional<CalendarFile::Contents> example = c.editor.readImport(examplePath());
    QVERIFY(example);
    // The file name and the day given here identify the import; the page lists them later, and
    // undoing works on such an entry.
    QVERIFY(c.editor.storeImport(example->holidays(), example->workdays(),
                                 QStringLiteral("school-year.ics"), QDate(2026, 9, 1)));
    QVERIFY(c.editor.addExchangedDay(QDate(2027, 1, 31), 3));
    // 国庆节 is already in the calendar from the first import, so this second import adds one holiday
    // and one working day. The known holiday still belongs to the first import.
    const QList<DatedHoliday> spring{{"春节", 2027, "2月6日", "2月13日"},
                                     {"国庆节", 2026, "10月1日", "10月7日"}}; // the second is known
    QVERIFY(c.editor.storeImport(spring, {{QDate(2027, 2, 20), 6}}, QStringLiteral("feed.ics"),
                                 QDate(2026, 9, 2)));

    CalendarPage page(c.database, c.prompter, QDate(2026, 9, 3));
    auto *imports = page.findChild<QTableWidget *>(QStringLiteral("ImportGrid"));
    // The newest import comes first: row 0 is feed.ics of 2 September and row 1 the example of 1
    // September. The counts are what each import added, not what its file held.
    QCOMPARE(imports->rowCount(), 2);
    QCOMPARE(imports->item(0, 1)->text(), QStringLiteral("feed.ics"));
    QCOMPARE(imports->item(0, 2)->text(), QStringLiteral("节假日 1 项，调休日 1 项"));
    QCOMPARE(imports->item(1, 0)->text(), QStringLiteral("2026-09-01"));
    QCOMPARE(imports->item(1, 2)->text(), QStringLiteral("节假日 7 项，调休日 4 项"));

    // Ordered like the page, newest first, so at(1) is the example imported first. The copy is
    // kept because its id is needed again after the import is gone.
    const QList<CalendarTables::CalendarImport> list = c.database.calendar().calendarImports();
    // One answer is taken for each undoImport() call: the first is declined and changes nothing,
    // the second goes through.
    c.prompter.answers << Prompter::Answer::No << Prompter::Answer::Yes;
    QVERIFY(!c.editor.undoImport(list.at(1)));
    // All 8 holidays are still there: 7 from the example and 1 from the second import.
    QCOMPARE(c.database.calendar().datedHolidays().size(), 8);
    QVERIFY(c.editor.undoImport(list.at(1)));
    // 国庆节 disappears although the second import listed it too, because it was the first one that
    // added it. Of the working days, 1月31日 from the hand and 2月20日 from the second import stay.
    QCOMPARE(holidayNames(c.database.calendar().datedHolidays()), QStringList{"春节"});
    QCOMPARE(c.database.calendar().exchangedDays(),
             QList<ExchangedDay>({{QDate(2027, 1, 31), 3}, {QDate(2027, 2, 20), 6}}));
    QCOMPARE(c.database.calendar().calendarImports().size(), 1);
    // Asks the database directly, without a question to the operator: an import that was taken
    // back cannot be taken back again.
    QCOMPARE(c.database.calendar().undoCalendarImport(list.at(1).id), Database::Result::NotFound);
}

void TestCalendarEditor::dialog_dayListsFollowTheYear()
{
    Calendar c;
    // Starts in a leap year, so that February offers 29 days before the year is changed.
    DatedHolidayDialog dialog(c.editor, 2028);
    auto *firstMonth = dialog.findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *firstDay = dialog.findChild<QComboBox *>(QStringLiteral("Combo2"));
    auto *year = dialog.findChild<QSpinBox *>(QStringLiteral("Year1"));
    QVERIFY(firstMonth && firstDay && year);
    firstMonth->setCurrentIndex(1);
    QCOMPARE(firstDay->count(), 29);
    // List indexes start at 0, so index 28 is the 29th. Changing the year to 2027 removes that
    // entry, and the choice has to move to the 28th instead of becoming empty.
    firstDay->setCurrentIndex(28);
    year->setValue(2027);
    QCOMPARE(firstDay->count(), 28);
    QCOMPARE(firstDay->currentText(), QStringLiteral("28"));

    CalendarPage page(c.database, c.prompter, QDate(2026, 9, 1));
    QVERIFY(c.editor.addExchangedDay(QDate(2026, 9, 27), 2));
    // The day was added through c.editor after the page was built, so the page is told to read the
    // database again before its list is checked.
    page.reload();
    auto *workdays = page.findChild<QTableWidget *>(QStringLiteral("WorkdayGrid"));
    QVERIFY(workdays);
    QCOMPARE(workdays->rowCount(), 1);
    QCOMPARE(workdays->item(0, 2)->text(), QStringLiteral("按星期一"));
}

void TestCalendarEditor::addPlanPeriod_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("year"); // 0: every year
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    // Year 0 stands for a period that recurs. 4月30日 comes before 10月1日, so the period runs over
    // New Year, and it is kept as one period.
    QTest::newRow("every year across New Year") << "冬季作息" << 0 << QList<int>{10, 1, 4, 30} << ""
                                                << QStringList{"冬季作息 每年10月1日 - 4月30日"};
    QTest::newRow("one year") << "考试周" << 2027 << QList<int>{1, 11, 1, 15} << ""
                              << QStringList{"考试周 2027年1月11日 - 1月15日"};
    QTest::newRow("no plan") << "" << 0 << QList<int>{5, 1, 9, 30} << "请选择计划!"
                             << QStringList();
    QTest::newRow("leap day of a common year")
        << "考试周" << 2027 << QList<int>{2, 29, 3, 1} << "2027年没有这一天!" << QStringList();
    // The days decide, not the plan: 夏令 is refused because 夏季作息 has the same recurring days. As
    // with the holidays, the test stores the first period when it sees this row's plan.
    QTest::newRow("same days as another period")
        << "夏令" << 0 << QList<int>{5, 1, 9, 30} << "这个日期段已被设置为:夏季作息"
        << QStringList{"夏季作息 每年5月1日 - 9月30日"};
}

void TestCalendarEditor::addPlanPeriod()
{
    QFETCH(QString, plan);
    QFETCH(int, year);
    QFETCH(QList<int>, days);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    Calendar c;
    if (plan == "夏令")
        QVERIFY(c.editor.addPlanPeriod("夏季作息", 0, 5, 1, 9, 30));
    // No plan is added to the database in this test; the editor is handed the plan's name as text.
    QCOMPARE(c.editor.addPlanPeriod(plan, year, days[0], days[1], days[2], days[3]),
             message.isEmpty());
    QCOMPARE(c.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QStringList texts;
    for (const PlanPeriod &period : c.database.periods().planPeriods())
        texts << period.plan + ' ' + period.daysText();
    QCOMPARE(texts, stored);
}

// The add dialog offers the plans and stores what it shows; the page lists
// dated periods first, and deleting asks.
void TestCalendarEditor::planPeriod_dialogAndPage()
{
    Calendar c;
    for (const QString &plan : {QStringLiteral("日常"), QStringLiteral("考试周")})
        QCOMPARE(c.database.addPlan(plan), Database::Result::Done);
    QVERIFY(c.editor.addPlanPeriod(QStringLiteral("日常"), 0, 5, 1, 9, 30));
    PlanPeriodDialog dialog(c.editor, c.database.planNames(), 2027);
    auto *plan = dialog.findChild<QComboBox *>(QStringLiteral("PlanList"));
    auto *everyYear = dialog.findChild<QCheckBox *>(QStringLiteral("EveryYear"));
    auto *year = dialog.findChild<QSpinBox *>(QStringLiteral("Year1"));
    auto *firstMonth = dialog.findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *firstDay = dialog.findChild<QComboBox *>(QStringLiteral("Combo2"));
    auto *lastMonth = dialog.findChild<QComboBox *>(QStringLiteral("Combo3"));
    auto *lastDay = dialog.findChild<QComboBox *>(QStringLiteral("Combo4"));
    QVERIFY(plan && everyYear && year && firstMonth && firstDay && lastMonth && lastDay);
    QCOMPARE(plan->count(), 2);
    // The dialog starts with "every year" ticked, so the year has no meaning yet and cannot be
    // changed.
    QVERIFY(!year->isEnabled());
    firstMonth->setCurrentIndex(1);
    QCOMPARE(firstDay->count(), 28); // every year: no 2月29日
    // From here on the year counts: February has 28 days while the period recurs and 29 once 2028
    // is set.
    everyYear->setChecked(false);
    year->setValue(2028);
    QCOMPARE(firstDay->count(), 29);
    plan->setCurrentIndex(1);
    // Indexes are one less than what they stand for: month 0 is January, day 10 the 11th and day
    // 14 the 15th. The months are set before the days because the length of a day list depends on
    // its month.
    year->setValue(2027);
    firstMonth->setCurrentIndex(0);
    firstDay->setCurrentIndex(10);
    lastMonth->setCurrentIndex(0);
    lastDay->setCurrentIndex(14);
    dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Built after both periods are stored, so it shows them without a reload. The period of 2027
    // stands in row 0 although the recurring one was stored first.
    CalendarPage page(c.database, c.prompter, QDate(2026, 9, 1));
    auto *grid = page.findChild<QTableWidget *>(QStringLiteral("PlanPeriodGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("2027年1月11日 - 1月15日"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("考试周"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("每年5月1日 - 9月30日"));
    // The delete button works on the current row, so the row has to be chosen before the click.
    grid->setCurrentCell(0, 0);
    // The answer must be waiting before the click, because the question is asked while click()
    // runs.
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    page.findChild<QPushButton *>(QStringLiteral("CommandDeletePlanPeriod"))->click();
    QCOMPARE(c.messages().constLast(),
             QStringLiteral("是否真的删除2027年1月11日 - 1月15日按计划“考试周”的时段吗?"));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(c.database.periods().planPeriods().size(), 1);
}

// The holiday page's year at a glance: September to August of the school
// year holding today, a colour per kind of day, today marked, each day's reason.
void TestCalendarEditor::yearGrid_colouredDaysWithTheirReasons()
{
    Calendar c;
    QCOMPARE(c.database.addHoliday({"国庆节", "10月1日", "10月7日"}), Database::Result::Done);
    QCOMPARE(c.database.calendar().addExchangedDay({QDate(2026, 10, 10), 6}),
             Database::Result::Done);
    QCOMPARE(c.database.calendar().addDatedHoliday({"春节", 2027, "2月6日", "2月12日"}),
             Database::Result::Done);
    // March belongs to the school year that began the autumn before, so the grid has to start in
    // September 2026 and not in September 2027.
    const QDate today(2027, 3, 2);
    VirtualClock clock(QDateTime(today, QTime(8, 0)));
    // The context holds plain pointers to the clock, the prompter and the database. They are
    // declared before the page, so they outlive it.
    BellContext context;
    context.clock = &clock;
    context.prompter = &c.prompter;
    context.database = &c.database;
    HolidayPage page(context);
    page.findChild<QTabWidget *>(QStringLiteral("HolidayTabs"))->setCurrentIndex(2);
    auto *grid = page.findChild<YearGrid *>(QStringLiteral("YearGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("2026年9月"));
    QCOMPARE(grid->verticalHeaderItem(11)->text(), QStringLiteral("2027年8月"));
    // cellOf() turns a date into a row, counted in months from September 2026, and a column, the
    // day less one. The result is null for a cell without an item, so the checks below that use it
    // directly need a date whose cell exists.
    const auto cell = [&](const QDate &date) {
        const QPair<int, int> at = YearGrid::cellOf(QDate(2026, 9, 1), date);
        return grid->item(at.first, at.second);
    };
    // Each day's kind is kept as a number in the user data of its cell, apart from the colour, so
    // both can be checked on their own.
    const auto kind = [&](const QDate &date) {
        return YearGrid::Day(cell(date)->data(Qt::UserRole).toInt());
    };
    QCOMPARE(kind(QDate(2026, 10, 2)), YearGrid::Day::Holiday);
    QCOMPARE(cell(QDate(2026, 10, 2))->background().color(),
             YearGrid::colourOf(YearGrid::Day::Holiday));
    QCOMPARE(cell(QDate(2026, 10, 2))->toolTip(),
             QStringLiteral("2026/10/2 不打铃：每年的节假日：国庆节"));
    // 2026-10-10 is a Saturday, worked as a Friday (6). The exchange has to win over the weekend,
    // and the tooltip names the plan followed, not the day's own weekday.
    QCOMPARE(kind(QDate(2026, 10, 10)), YearGrid::Day::Exchanged);
    QCOMPARE(cell(QDate(2026, 10, 10))->toolTip(),
             QStringLiteral("2026/10/10 调休上班，按星期五的计划"));
    // The Sunday after it has no exchange. A weekend keeps its own kind but gets no background
    // brush.
    QCOMPARE(kind(QDate(2026, 10, 11)), YearGrid::Day::Weekend);
    QCOMPARE(cell(QDate(2026, 10, 11))->background().style(), Qt::NoBrush);
    QCOMPARE(kind(QDate(2026, 10, 12)), YearGrid::Day::Working);
    QCOMPARE(cell(QDate(2026, 10, 12))->toolTip(), QStringLiteral("2026/10/12 按星期一的计划"));
    QCOMPARE(kind(QDate(2027, 2, 8)), YearGrid::Day::Holiday);
    // Only today's cell is expected to carry the mark, so another day has either no item or an
    // empty text.
    QVERIFY(!cell(QDate(2026, 9, 30)) || cell(QDate(2026, 9, 30))->text().isEmpty());
    // Row 0 is September, which ends at column 29; row 5 is February 2027, which ends at column
    // 27.
    QCOMPARE(grid->item(0, 30), nullptr); // no 31 September
    QCOMPARE(grid->item(5, 28), nullptr); // no 29 February in 2027
    QCOMPARE(cell(today)->text(), QStringLiteral("●"));
}

void TestCalendarEditor::lookAhead_rightClickShowsTheDecidingRow_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("grid"); // "" when no row decides the date
    QTest::addColumn<QString>("row");  // the current row's first column

    // 国庆节 is the second of the two recurring holidays, and the first column of that list shows its
    // number, not its name.
    QTest::newRow("recurring holiday") << QDate(2026, 10, 2) << "MSFlexGrid1"
                                       << "2";
    QTest::newRow("holiday of one year") << QDate(2027, 2, 8) << "DatedGrid"
                                         << "春节";
    QTest::newRow("exchanged day") << QDate(2027, 2, 20) << "WorkdayGrid"
                                   << "2027年2月20日";
    QTest::newRow("plan by date") << QDate(2027, 1, 12) << "PlanPeriodGrid"
                                  << "2027年1月11日 - 1月15日";
    // A Monday after 考试周 has ended on 1月15日 and before 夏季 begins on 5月4日, with no holiday or
    // exchange on it. No stored row decides it, so nothing may be offered.
    QTest::newRow("own weekday") << QDate(2027, 1, 18) << ""
                                 << "";
}

// A right click in the look ahead offers the row that decided the day; the
// holiday page then shows that row as the current one of its list.
void TestCalendarEditor::lookAhead_rightClickShowsTheDecidingRow()
{
    QFETCH(QDate, date);
    QFETCH(QString, grid);
    QFETCH(QString, row);

    Calendar c;
    // Each of the four lists gets two entries, so the check of the current row can tell the
    // deciding row from its neighbour.
    QCOMPARE(c.database.addHoliday({"劳动节", "5月1日", "5月3日"}), Database::Result::Done);
    QCOMPARE(c.database.addHoliday({"国庆节", "10月1日", "10月7日"}), Database::Result::Done);
    QCOMPARE(c.database.calendar().addDatedHoliday({"元旦", 2027, "1月1日", "1月1日"}),
             Database::Result::Done);
    QCOMPARE(c.database.calendar().addDatedHoliday({"春节", 2027, "2月6日", "2月12日"}),
             Database::Result::Done);
    QCOMPARE(c.database.calendar().addExchangedDay({QDate(2027, 1, 31), 2}),
             Database::Result::Done);
    QCOMPARE(c.database.calendar().addExchangedDay({QDate(2027, 2, 20), 6}),
             Database::Result::Done);
    QCOMPARE(c.database.periods().addPlanPeriod({"夏季", 0, "5月4日", "9月30日"}),
             Database::Result::Done);
    QCOMPARE(c.database.periods().addPlanPeriod({"考试周", 2027, "1月11日", "1月15日"}),
             Database::Result::Done);

    LookAheadDialog lookAhead(c.database, QStringLiteral("日常"), QDate(2026, 9, 1));
    lookAhead.showDate(date);
    QCOMPARE(lookAhead.decidingRowAction()->isEnabled(), !grid.isEmpty());
    // The spy has to be connected before the trigger, or the signal would be missed.
    QSignalSpy asked(&lookAhead, &LookAheadDialog::decidingRowRequested);
    lookAhead.decidingRowAction()->trigger();
    QCOMPARE(asked.size(), grid.isEmpty() ? 0 : 1);
    // The signal carries the date being shown, which is what the holiday page needs to find the
    // row.
    if (!grid.isEmpty())
        QCOMPARE(asked.first().first().toDate(), date);

    // The dialog and the page are not connected in this test. The second half passes the same date
    // to showDecidingRow() itself, as a receiver of the signal would.
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    BellContext context;
    context.clock = &clock;
    context.prompter = &c.prompter;
    context.database = &c.database;
    HolidayPage page(context);
    page.viewholiday();
    // The return value says whether a row was found, so it has to match the state of the action in
    // the dialog.
    QCOMPARE(page.showDecidingRow(date), !grid.isEmpty());
    if (grid.isEmpty())
        return;
    auto *shown = page.findChild<QTableWidget *>(grid);
    QVERIFY(shown);
    QVERIFY(shown->currentRow() >= 0);
    QCOMPARE(shown->item(shown->currentRow(), 0)->text(), row);
    auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("HolidayTabs"));
    // Showing the row includes bringing its tab to the front: recurring holidays are on tab 0, the
    // three other lists on tab 1.
    QCOMPARE(tabs->currentIndex(), grid == QLatin1String("MSFlexGrid1") ? 0 : 1);
}

// BELL_SCREENSHOT_DIR=<folder>: pictures of the calendar page and the import
// preview over the example school year, for the documentation.
void TestCalendarEditor::screenshots()
{
    // An unset variable and an empty one both give an empty string, and QSKIP leaves the test
    // there. The folder has to exist already, since saving a picture does not create it.
    const QString folder = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("BELL_SCREENSHOT_DIR is not set");
    Calendar c;
    const std::optional<CalendarFile::Contents> contents = c.editor.readImport(examplePath());
    QVERIFY(contents);
    CalendarImportDialog preview(*contents, 2, QStringLiteral("未注明，默认星期一"));
    preview.findChild<QTableWidget *>(QStringLiteral("List1"))
        ->item(7, 0)
        ->setCheckState(Qt::Unchecked);
    preview.show();
    QVERIFY(preview.grab().save(folder + QStringLiteral("/calendar-import-preview.png")));
    {
        // The feed is only read for the picture with the conflict and is not stored, so the pages
        // below show the example's entries alone.
        const std::optional<CalendarFile::Contents> withConflict =
            c.editor.readImport(writeFeed(c.dir));
        QVERIFY(withConflict);
        CalendarImportDialog conflict(*withConflict, 2, QStringLiteral("未注明，默认星期一"));
        conflict.show();
        QVERIFY(conflict.grab().save(folder + QStringLiteral("/calendar-import-conflict.png")));
    }
    // Stores the choice of the first preview, which leaves out row 7, 劳动节. Among the entries is
    // the exchanged Sunday 2026-09-27 that the look ahead needs at the end.
    QVERIFY(c.editor.storeImport(preview.chosenHolidays(), preview.chosenWorkdays(),
                                 QStringLiteral("school-year-2026-2027.ics"), QDate(2026, 9, 1)));

    CalendarPage page(c.database, c.prompter, QDate(2026, 9, 1));
    page.resize(520, 560);
    page.show();
    QVERIFY(page.grab().save(folder + QStringLiteral("/calendar-page.png")));
    DatedHolidayDialog dialog(c.editor, 2027);
    dialog.show();
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/calendar-add-holiday.png")));

    // The settings window's holiday page with both kinds of periods.
    QCOMPARE(c.database.addHoliday({"劳动节", "5月1日", "5月3日"}), Database::Result::Done);
    QCOMPARE(c.database.addHoliday({"国庆节", "10月1日", "10月7日"}), Database::Result::Done);
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    BellContext context;
    context.clock = &clock;
    context.prompter = &c.prompter;
    context.database = &c.database;
    HolidayPage holidays(context);
    holidays.resize(540, 600);
    holidays.viewholiday();
    holidays.show();
    QVERIFY(holidays.grab().save(folder + QStringLiteral("/holiday-page-recurring.png")));
    holidays.findChild<QTabWidget *>(QStringLiteral("HolidayTabs"))->setCurrentIndex(1);
    QVERIFY(holidays.grab().save(folder + QStringLiteral("/holiday-page-calendar.png")));
    // The year at a glance, seen on 2 March 2027 with a plan by date.
    QCOMPARE(c.database.periods().addPlanPeriod({"考试周", 2027, "1月11日", "1月15日"}),
             Database::Result::Done);
    {
        VirtualClock march(QDateTime(QDate(2027, 3, 2), QTime(8, 0)));
        // The copied context shares the prompter and the database and differs in its clock alone,
        // so the page shows the same data as seen in March.
        BellContext inMarch = context;
        inMarch.clock = &march;
        HolidayPage year(inMarch);
        year.resize(990, 400);
        year.viewholiday();
        year.findChild<QTabWidget *>(QStringLiteral("HolidayTabs"))->setCurrentIndex(2);
        year.show();
        QVERIFY(year.grab().save(folder + QStringLiteral("/holiday-page-year.png")));
    }

    // The look ahead of the main window on the exchanged Sunday.
    ScheduleRecord record;
    record.plan = QStringLiteral("日常");
    record.playname = QStringLiteral("bell1");
    // One record is stored three times with a new time on each pass. All three ring on Mondays
    // (2), so the 3 entries on Sunday 2026-09-27 can come only from its exchange with a Monday.
    for (const char *time : {"7:50:00", "8:00:00", "8:45:00"}) {
        record.playtime = QString::fromLatin1(time);
        record.setPlaysOn(2, true);
        QCOMPARE(c.database.addRecord(record), Database::Result::Done);
    }
    LookAheadDialog lookAhead(c.database, record.plan, QDate(2026, 9, 25));
    lookAhead.showDate(QDate(2026, 9, 27));
    lookAhead.show();
    // The text also says that the exchange came from an import（导入）, which depends on the
    // storeImport() call above.
    QCOMPARE(lookAhead.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("2026/9/27 星期日  调休上班，按星期一的计划（导入）  3项"));
    QVERIFY(lookAhead.grab().save(folder + QStringLiteral("/lookahead.png")));
}

// Each stored change has its line, naming the page that made it.
void TestCalendarEditor::changesAreLogged()
{
    Calendar c;
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    // The log takes its time from the virtual clock, which stands at 8:00:00, so the expected
    // lines are the same on every run.
    SystemLog log(&clock);
    // The other tests run the editor without a log; here it has to be set before the first change
    // to catch it.
    c.editor.setLog(&log);
    QVERIFY(c.editor.addDatedHoliday(QStringLiteral("春节"), 2027, 2, 6, 2, 12));
    QVERIFY(!c.editor.addDatedHoliday(QStringLiteral("春节"), 2027, 2, 6, 2, 12)); // taken
    QVERIFY(c.editor.addExchangedDay(QDate(2026, 9, 27), 2));
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(c.editor.deleteExchangedDay({QDate(2026, 9, 27), 2}));
    const QStringList lines = log.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Four calls change or try to change something, but the refused second 春节 leaves no line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("8:00:00：设置：增加节假日“春节”2027年 2月6日至2月12日"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("8:00:00：设置：增加调休日")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("8:00:00：设置：删除调休日")));
}

// The look ahead names bells as the panel does (上课铃), not by their keys.
void TestCalendarEditor::lookAheadShowsBellNames()
{
    Calendar c;
    IniFile settings(c.dir.filePath(QStringLiteral("bell.ini")));
    // Writes bell 1 to the settings and reads it back through BellTable, so the name takes the way
    // over the file. The record below refers to this bell by the key "bell1".
    BellIni::writeBell(settings, 1, QStringLiteral("上课铃"),
                       c.dir.filePath(QStringLiteral("up.wav")), true);
    BellTable bells;
    bells.loadbells(settings);
    ScheduleRecord record;
    record.plan = QStringLiteral("日常");
    record.playtime = QStringLiteral("8:00:00");
    record.playname = QStringLiteral("bell1");
    record.setPlaysOn(2, true);
    c.database.addPlan(record.plan);
    QCOMPARE(c.database.addRecord(record), Database::Result::Done);
    // The bell table is handed over as the last argument; it is what lets the dialog replace
    // "bell1" with 上课铃 in column 1.
    LookAheadDialog lookAhead(c.database, record.plan, QDate(2026, 9, 25), nullptr, &bells);
    lookAhead.showDate(QDate(2026, 9, 28)); // a Monday
    auto *list = lookAhead.findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("上课铃"));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCalendarEditor)
#include "tst_calendareditor.moc"
