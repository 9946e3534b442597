/*
 * Tests the rules for holiday periods at three levels: the list object by itself, the add dialog
 * over that list, and the settings page with its grid and buttons. Each test builds its own
 * Fixture, puts rows straight into the database and refills the list, so the list starts equal to
 * what is stored. An action is then checked against the stored rows, the rows the list holds, and
 * the messages the scripted prompter recorded. Answers to yes/no questions have to be queued
 * before the call that asks them.
 */
#include "options/addholiday.h"
#include "options/bellsetup.h"
#include "options/holidaylist.h"
#include "options/holidaypage.h"
#include "schedulerfixture.h"
#include "sqlitefile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// One fixed moment for every Fixture, so the results do not depend on the day the tests are run.
const QDateTime Now = SchedulerFixture::at(QDate(2026, 12, 15), QStringLiteral("7:00:00"));

// "name|first|last" rows, in the order given.
QStringList joined(const QList<Holiday> &holidays)
{
    QStringList rows;
    for (const Holiday &h : holidays)
        rows << h.honame + u'|' + h.startdate + u'|' + h.enddate;
    return rows;
}

// Joins the first four of the grid's five columns, so a row reads "1|寒假|2月1日|2月20日". Each of these
// cells must have an item, because item() returns null for a cell that was never set.
QStringList gridTexts(const QTableWidget *grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << grid->item(r, c)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// The holiday page: adding, listing and deleting periods in a real data.dat.
class TestHolidays : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        Fixture() : day(Now), list(day.context) {}

        // Writes to the database without going through HolidayList::add(), so none of the checks
        // or messages under test are involved. The list knows nothing of these rows until refill()
        // reads them.
        void store(const QStringList &rows)
        {
            for (const QString &row : rows) {
                const QStringList parts = row.split(u'|');
                QVERIFY(day.addHoliday(parts.at(0), parts.at(1), parts.at(2)));
            }
            list.refill();
        }

        // Must stay declared before list: members are built in this order, and list is constructed
        // from day.context.
        SchedulerFixture day;
        HolidayList list;
    };

private Q_SLOTS:
    void addPeriod_data();
    void addPeriod();
    void listOrderAndNumbers();
    void deleteByDays();
    void dayListFollowsMonth_data();
    void dayListFollowsMonth();
    void addDialogOnThePage();
};

// Each row is one attempt to add a period to the existing ones. A row has either a message or a
// stored text, and an empty message means that the attempt must succeed.
void TestHolidays::addPeriod_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("days"); // first month, day, last month, day
    QTest::addColumn<QString>("message"); // "" when stored
    QTest::addColumn<QString>("stored");  // the new row, "name|first|last"

    const QStringList national{QStringLiteral("国庆|10月1日|10月7日")};
    // A period carries no year, so 12月25日 to 1月3日 counts as ending before it starts and is
    // refused. The next two rows show the way to enter such a holiday: one part up to 12月31日 and
    // one from 1月1日.
    QTest::newRow("across new year")
        << QStringList() << QStringLiteral("寒假") << QList<int>{12, 25, 1, 3}
        << QStringLiteral("开始日期后于结束日期!") << QString();
    QTest::newRow("december part")
        << QStringList() << QStringLiteral("寒假") << QList<int>{12, 25, 12, 31} << QString()
        << QStringLiteral("寒假|12月25日|12月31日");
    QTest::newRow("january part") << QStringList() << QStringLiteral("寒假")
                                  << QList<int>{1, 1, 1, 3} << QString()
                                  << QStringLiteral("寒假|1月1日|1月3日");
    // The months are equal here, so the days decide: 7 is after 1.
    QTest::newRow("last day before first, same month")
        << QStringList() << QStringLiteral("劳动节") << QList<int>{5, 7, 5, 1}
        << QStringLiteral("开始日期后于结束日期!") << QString();
    // The first and last day may be the same; only a first day later than the last is refused.
    QTest::newRow("one day") << QStringList() << QStringLiteral("国庆") << QList<int>{10, 1, 10, 1}
                             << QString() << QStringLiteral("国庆|10月1日|10月1日");
    // Only the exact pair of days is a duplicate, whatever the new name is, and the message gives
    // the name of the period already there. The next row moves the last day from the 7th to the
    // 8th and is accepted although it overlaps.
    QTest::newRow("same pair") << national << QStringLiteral("黄金周") << QList<int>{10, 1, 10, 7}
                               << QStringLiteral("这个日期段已被设置为:国庆") << QString();
    QTest::newRow("overlapping, other pair")
        << national << QStringLiteral("黄金周") << QList<int>{10, 1, 10, 8} << QString()
        << QStringLiteral("黄金周|10月1日|10月8日");
    QTest::newRow("blank name") << QStringList() << QStringLiteral("   ") << QList<int>{5, 1, 5, 3}
                                << QStringLiteral("请输入节假日名称!") << QString();
    // Ten characters are entered, and the eight left after trimming are stored. The spaces do not
    // count towards the name, just as three spaces alone count as no name in the row above.
    QTest::newRow("trimmed, eight characters")
        << QStringList() << QStringLiteral(" 一二三四五六七八 ") << QList<int>{5, 1, 5, 3}
        << QString() << QStringLiteral("一二三四五六七八|5月1日|5月3日");
}

void TestHolidays::addPeriod()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QList<int>, days);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Fixture f;
    f.store(existing);

    const bool added = f.list.add(name, days.at(0), days.at(1), days.at(2), days.at(3));
    QCOMPARE(added, message.isEmpty());
    const QStringList rows = joined(f.day.database.holidaysInStoredOrder());
    if (message.isEmpty()) {
        QVERIFY(f.day.prompter.shown.isEmpty());
        // Stored order is the order of insertion, so the new period is expected after the existing
        // ones.
        QCOMPARE(rows, existing + QStringList{stored});
        // The list has to show the new period at once; no refill happens between add() and this
        // check.
        const HolidayList::Row last = f.list.rows().constLast();
        QCOMPARE(last.honame + u'|' + last.startdate + u'|' + last.enddate, stored);
    } else {
        // Exactly one message: a refused period is told once.
        QCOMPARE(f.day.prompter.shown.size(), 1);
        QCOMPARE(f.day.prompter.shown.first().text, message);
        QCOMPARE(f.day.prompter.shown.first().title, QString()); // the program's title
        // A refusal must leave both sides alone, the database here and the list in the last check.
        QCOMPARE(rows, existing);
        QCOMPARE(f.list.rows().size(), existing.size());
    }
}

// Listed by first day; an added period stands last, numbered after the row
// above it, until the list is filled again.
void TestHolidays::listOrderAndNumbers()
{
    Fixture f;
    f.store({QStringLiteral("国庆|10月1日|10月7日"), QStringLiteral("寒假|2月1日|2月20日"),
             QStringLiteral("劳动节|5月1日|5月3日")});
    // Stored last to first, the periods come out by calendar date. Compared as plain text "10月1日"
    // would sort before "2月1日", so 寒假 first and 国庆 third shows that months are ordered as numbers.
    QCOMPARE(f.list.rows().first(),
             (HolidayList::Row{QStringLiteral("1"), QStringLiteral("寒假"),
                               QStringLiteral("2月1日"), QStringLiteral("2月20日")}));
    QCOMPARE(f.list.rows().at(2).honame, QStringLiteral("国庆"));

    // 元旦 is the earliest day of the year, yet it takes number 4 at the end for now, and 清明 takes
    // 5.
    QVERIFY(f.list.add(QStringLiteral("元旦"), 1, 1, 1, 1));
    QVERIFY(f.list.add(QStringLiteral("清明"), 4, 4, 4, 6));
    QStringList numbered;
    for (const HolidayList::Row &row : f.list.rows())
        numbered << row.number + row.honame;
    QCOMPARE(numbered, (QStringList{"1寒假", "2劳动节", "3国庆", "4元旦", "5清明"}));

    // Filling again sorts all five by first day and numbers them afresh from 1, so 元旦 moves from 4
    // to 1.
    f.list.refill();
    numbered.clear();
    for (const HolidayList::Row &row : f.list.rows())
        numbered << row.number + row.honame;
    QCOMPARE(numbered, (QStringList{"1元旦", "2寒假", "3清明", "4劳动节", "5国庆"}));
}

void TestHolidays::deleteByDays()
{
    Fixture f;
    f.store({QStringLiteral("寒假|2月1日|2月20日"), QStringLiteral("国庆|10月1日|10月7日")});

    // remove() takes the row's index from 0, not the number shown, so 1 means 国庆. The answer No
    // must leave both stored periods in place.
    f.day.prompter.answers.enqueue(Prompter::Answer::No);
    f.list.remove(1);
    QCOMPARE(f.day.prompter.shown.constLast().text, QStringLiteral("是否真的删除国庆吗?"));
    QCOMPARE(f.day.prompter.shown.constLast().buttons, Prompter::Buttons::YesNo);
    QCOMPARE(f.day.database.holidaysInStoredOrder().size(), 2);

    // The period is found by its days, whatever its name is now.
    QVERIFY(
        SqliteFile::exec(f.day.state.DataPath, {QStringLiteral("UPDATE holiday SET honame = '十一' "
                                                               "WHERE startdate = '10月1日'")}));
    // The list was not refilled after the UPDATE, so it still says 国庆 while the database says 十一.
    // The delete must still find the row.
    f.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.list.remove(1);
    QCOMPARE(joined(f.day.database.holidaysInStoredOrder()),
             QStringList{QStringLiteral("寒假|2月1日|2月20日")});
    QCOMPARE(f.list.rows().size(), 1);
    // The log names the period as the operator saw it.
    const QString deleted = QStringLiteral("：设置：删除节假日“国庆”10月1日至10月7日\r\n");
    QCOMPARE(f.day.logCount(deleted), 1);

    // Gone meanwhile: told so, and the list is filled again.
    f.list.add(QStringLiteral("国庆"), 10, 1, 10, 7);
    QCOMPARE(f.day.logCount(QStringLiteral("：设置：增加节假日“国庆”10月1日至10月7日\r\n")), 1);
    // Takes the row away behind the list's back; the list still has it at index 1, so remove()
    // asks, gets Yes and then finds nothing to delete.
    QVERIFY(SqliteFile::exec(f.day.state.DataPath,
                             {QStringLiteral("DELETE FROM holiday WHERE honame = '国庆'")}));
    f.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.list.remove(1);
    QCOMPARE(f.day.prompter.shown.constLast().text,
             QStringLiteral("不会吧，竟然找不到这个记录！！！"));
    QCOMPARE(f.day.prompter.shown.constLast().title, QStringLiteral("真可笑！"));
    QCOMPARE(f.list.rows().size(), 1);
    QCOMPARE(f.day.logCount(deleted), 1); // nothing more was deleted

    // No period row: nothing asked.
    const qsizetype shown = f.day.prompter.shown.size();
    // One row is left, so 5 is past the end, and -1 is what a Qt table reports when it has no
    // current row.
    f.list.remove(5);
    f.list.remove(-1);
    QCOMPARE(f.day.prompter.shown.size(), shown);
}

void TestHolidays::dayListFollowsMonth_data()
{
    QTest::addColumn<QList<int>>("steps");  // day index chosen (or -1), then month chosen
    QTest::addColumn<QStringList>("shown"); // selected day / last day after each step
    // Index 30 is the 31st. April cuts it to 30, February to 28, and March offers 31 days again
    // but keeps 28: the day once cut does not come back.
    QTest::newRow("31 -> 4 -> 2 -> 3")
        << QList<int>{30, 4, -1, 2, -1, 3} << QStringList{"30/30", "28/28", "28/31"};
    QTest::newRow("15 keeps") << QList<int>{14, 2, -1, 11} << QStringList{"15/28", "15/30"};
    QTest::newRow("30 -> 2 -> 1") << QList<int>{29, 2, -1, 1} << QStringList{"28/28", "28/31"};
}

// Through the dialog's own lists; it opens on 1月1日 to 1月1日.
void TestHolidays::dayListFollowsMonth()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, shown);
    Fixture f;
    AddHoliday dialog(&f.list);
    QCOMPARE(dialog.startMonth()->count(), 12);
    QCOMPARE(dialog.startDay()->count(), 31);
    // Four current texts glued together, a "1" from each list, not one number.
    QCOMPARE(dialog.startMonth()->currentText() + dialog.startDay()->currentText() +
                 dialog.endMonth()->currentText() + dialog.endDay()->currentText(),
             QStringLiteral("1111"));
    QVERIFY(!dialog.startMonth()->isEditable());

    QStringList seen;
    // The steps come in pairs. With -1 the day stays as the previous month change left it, which
    // is how a cut is carried on to the next month.
    for (int i = 0; i < steps.size(); i += 2) {
        if (steps.at(i) >= 0)
            dialog.endDay()->setCurrentIndex(steps.at(i));
        // The table gives months from 1, the list counts from 0.
        dialog.endMonth()->setCurrentIndex(steps.at(i + 1) - 1);
        seen << dialog.endDay()->currentText() + u'/' +
                    dialog.endDay()->itemText(dialog.endDay()->count() - 1);
    }
    QCOMPARE(seen, shown);
    QCOMPARE(dialog.startDay()->count(), 31); // the other list keeps its month
}

// The page's grid, the add dialog and its buttons, as the operator uses them.
void TestHolidays::addDialogOnThePage()
{
    Fixture f;
    f.store({QStringLiteral("寒假|2月1日|2月20日"), QStringLiteral("国庆|10月1日|10月7日")});
    // Page 3 holds the holidays; it is set before the window is built and shown.
    f.day.state.SetupPage = 3;
    BellSetup window(f.day.context, nullptr, nullptr);
    window.show();
    QTableWidget *grid = window.findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), 5);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("节假日名称"));
    QCOMPARE(gridTexts(grid), (QStringList{"1|寒假|2月1日|2月20日", "2|国庆|10月1日|10月7日"}));

    // click() returns while the dialog is still open, so the test can go on to fill it in. The
    // page hands out the open dialog through addDialog().
    window.findChild<QPushButton *>(QStringLiteral("Command23"))->click();
    AddHoliday *dialog = window.holidayPage()->addDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("增加节假日"));
    QCOMPARE(dialog->nameBox()->maxLength(), 8);
    dialog->nameBox()->setText(QStringLiteral("黄金周"));
    // Index 9 is October and index 6 the 7th; the first day is left on the 1st. That gives 10月1日
    // to 10月7日, the same pair as 国庆, so the dialog has to refuse it.
    dialog->startMonth()->setCurrentIndex(9);
    dialog->endMonth()->setCurrentIndex(9);
    dialog->endDay()->setCurrentIndex(6);
    dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(f.day.prompter.shown.constLast().text, QStringLiteral("这个日期段已被设置为:国庆"));
    QVERIFY(dialog->isVisible()); // with its entries
    QCOMPARE(dialog->nameBox()->text(), QStringLiteral("黄金周"));

    // Moving only the first day to the 2nd makes a different pair, and the other entries are still
    // there to be used again.
    dialog->startDay()->setCurrentIndex(1);
    dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    // The dialog goes away only once events are processed, so this waits until the page no longer
    // reports one.
    QTRY_VERIFY(!window.holidayPage()->addDialog());
    QCOMPARE(gridTexts(grid).constLast(), QStringLiteral("3|黄金周|10月2日|10月7日"));

    // Deleting the current row.
    grid->setCurrentCell(0, 1);
    f.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    window.findChild<QPushButton *>(QStringLiteral("Command24"))->click();
    // The rows below the deleted one move up and are renumbered: 国庆 goes from 2 to 1, 黄金周 from 3
    // to 2.
    QCOMPARE(gridTexts(grid), (QStringList{"1|国庆|10月1日|10月7日", "2|黄金周|10月2日|10月7日"}));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestHolidays)
#include "tst_holidays.moc"
