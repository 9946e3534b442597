/*
 * Runs the main window over simulated bell days and reads back what it shows. Each test builds a
 * Window, whose fixture holds the settings, the records, the virtual clock and the list of
 * recorded plays; the scheduler, the form and the program life all work from that fixture. The
 * test then moves the clock with advanceTo, clicks a control or triggers a menu entry, and
 * compares labels, list cells, tray and plays. Tests that change the data after the Window is
 * built have the day built again, by loadtoday(0) or by passing midnight, before they look for the
 * change.
 */
#include "app/bellapplication.h"
#include "app/form1.h"
#include "app/programlife.h"
#include "app/tray.h"
#include "app/traymenuwindow.h"
#include "common/virtualclock.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "schedulerfixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

namespace {

const QString Plan = QStringLiteral("冬季");
const QDate Monday(2026, 3, 2);
// 2 stands for Monday here, where QDate::dayOfWeek() would give 1. Records with this list do not
// come up on the Sunday that weekdaySwitch starts on.
const QList<int> Mondays = {2};

QDateTime at(const QDate &date, const QString &time)
{
    return SchedulerFixture::at(date, time);
}

// The main window wired to the bell day as the program wires it, over a real
// bell.ini and data.dat, a virtual clock and a recording player.
struct Window
{
    explicit Window(const QDateTime &start) : f(start)
    {
        f.setCurrentPlan(Plan);
        f.setBell(1, QStringLiteral("上课铃"), f.soundFile(QStringLiteral("music/up.wav")), true);
        // The record names bell 1 rather than a file: its row shows the bell's name, and the file
        // played is the one set for bell 1 above.
        f.addRecord(Plan, QStringLiteral("8:00:00"), QStringLiteral("bell1"), Mondays);
        f.addRecord(Plan, QStringLiteral("8:00:05"), f.soundFile(QStringLiteral("music/b.wav")),
                    Mondays, QString(), 80);
        scheduler = &f.startScheduler();
        form = std::make_unique<Form1>(f.context, &f.bells);
        life = std::make_unique<ProgramLife>(f.context, form.get(), &f.bells);
        // Connected before life->start(), so that nothing the start sets off is missed by the
        // form.
        BellApplication::connectBellDay(form.get(), life->dayClock(), scheduler);
        life->start();
    }

    // Finds a child by object name and type, null when there is none. The helpers below use the
    // result unchecked, so they must be given names that exist with the type they ask for.
    template<typename T = QWidget> T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }
    QTableView *grid() const { return control<QTableView>(QStringLiteral("MSFlexGrid1")); }
    // Rows count from 1, as in the scheduler's list and the recorded plays, while the model counts
    // from 0: cell(1, 0) reads model row 0. Columns are passed on unchanged.
    QString cell(int row, int column) const
    {
        return grid()->model()->index(row - 1, column).data().toString();
    }
    QString label(const char *name) const { return control<QLabel>(QLatin1String(name))->text(); }
    QColor labelColour(const char *name) const
    {
        return control<QLabel>(QLatin1String(name))->palette().color(QPalette::WindowText);
    }

    // Declared first and so destroyed last, since the form and the program life are built on its
    // context and bells. life comes after form, whose pointer it was given, and is destroyed
    // before it.
    SchedulerFixture f;
    BellScheduler *scheduler = nullptr;
    std::unique_ptr<Form1> form;
    std::unique_ptr<ProgramLife> life;
};

} // namespace

// The main window over the bell day: what an operator sees while the current
// plan plays, pauses, switches weekday and keeps a holiday.
class TestMainWindowDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playsTheDayAndMarksTheList();
    void pauseAndResume();
    void weekdaySwitch();
    void holiday();
    void listScrollsWithTheCurrentRow();
    void rebuildEndingAPauseTellsTheTray();
    void namesShownAsPlainText();
};

void TestMainWindowDay::playsTheDayAndMarksTheList()
{
    Window w(at(Monday, QStringLiteral("7:59:50")));
    QCOMPARE(w.label("Label4"), Plan);
    QCOMPARE(w.label("Label11"), QStringLiteral("正在运行"));
    QCOMPARE(w.labelColour("Label11"), QColor(Qt::white));
    QCOMPARE(w.control<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("暂停"));
    // isVisibleTo asks whether the label would show if the form did, so the answer does not depend
    // on the form being on screen.
    QVERIFY(!w.control(QStringLiteral("Label1"))->isVisibleTo(w.form.get()));

    // The list as built: header row, both items, the marker on the first.
    QTableView *grid = w.grid();
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral(" 播放时间 "));
    QVERIFY(grid->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter);
    QVERIFY(grid->columnWidth(3) > 2 * grid->columnWidth(1)); // widths follow the header texts
    QCOMPARE(w.cell(1, 0), TodayList::marker());
    QCOMPARE(w.cell(1, 3), QStringLiteral("上课铃"));
    QCOMPARE(w.cell(2, 2), QStringLiteral("8:00:05"));
    QCOMPARE(w.cell(2, 5), QStringLiteral("80"));

    // One step of 20 seconds crosses both items. The loop below checks that each was still played
    // at its own second and not at the end of the step.
    w.f.virtualClock.advanceTo(at(Monday, QStringLiteral("8:00:10")));
    QCOMPARE(w.f.plays.size(), 2);
    const QStringList starts{QStringLiteral("8:00:00"), QStringLiteral("8:00:05")};
    for (int i = 0; i < 2; ++i) {
        const SchedulerFixture::Play &play = w.f.plays.at(i);
        QCOMPARE(play.row, i + 1);
        QCOMPARE(play.at.toString(QStringLiteral("H:mm:ss")), starts.at(i)); // its own second
    }
    QCOMPARE(w.f.plays.at(0).file, w.f.bells.path(1));
    QCOMPARE(w.f.plays.at(1).file, w.f.tree.path(QStringLiteral("music/b.wav")));

    QCOMPARE(w.cell(1, 0), TodayList::played());
    QCOMPARE(w.cell(2, 0), TodayList::played());
    // After the last item the marker goes to the empty row 3, and the scheduler stops running.
    QCOMPARE(w.cell(3, 0), TodayList::marker());
    QVERIFY(!w.scheduler->isRunning());

    // A bell button plays by hand and marks no row.
    w.form->toggleControlPanel();
    QTest::mouseClick(w.control<QPushButton>(QStringLiteral("Command4")), Qt::LeftButton);
    // The last file played was b.wav, so finding the file of bell 1 here shows that the click
    // played it.
    QCOMPARE(w.f.player.file(), w.f.bells.path(1));
    QCOMPARE(w.cell(3, 0), TodayList::marker());
}

void TestMainWindowDay::pauseAndResume()
{
    Window w(at(Monday, QStringLiteral("7:59:50")));
    Form1 *form = w.form.get();
    auto *command1 = w.control<QPushButton>(QStringLiteral("Command1"));
    QAction *pausea = form->menuForm()->entry(QStringLiteral("pausea"));
    // Icons are compared by cache key: copies of one icon share it, so an equal key means the same
    // icon and a different key means it was exchanged.
    const qint64 runningIcon = form->windowIcon().cacheKey();
    form->toggleControlPanel();

    QTest::mouseClick(command1, Qt::LeftButton);
    QCOMPARE(command1->text(), QStringLiteral("运行"));
    QCOMPARE(w.label("Label11"), QStringLiteral("已停止"));
    QCOMPARE(w.labelColour("Label11"), QColor(Qt::red));
    QVERIFY(w.control(QStringLiteral("Image2"))->isVisibleTo(form));
    QVERIFY(!w.control(QStringLiteral("Image4"))->isVisibleTo(form));
    QVERIFY(form->windowIcon().cacheKey() != runningIcon);
    QVERIFY(pausea->isChecked());
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  已暂停"));
    QCOMPARE(form->tray()->icon().cacheKey(), form->windowIcon().cacheKey()); // trayicon(1)

    // Paused through the bell's second: nothing plays.
    w.f.virtualClock.advanceTo(at(Monday, QStringLiteral("8:00:02")));
    // 8:00:02 lies between the two items, so the first is missed during the pause and the second
    // is still ahead when the day resumes.
    QVERIFY(w.f.plays.isEmpty());

    // The tray's "暂停" resumes: today rebuilt, the missed item skipped.
    pausea->trigger();
    QCOMPARE(command1->text(), QStringLiteral("暂停"));
    QCOMPARE(w.label("Label11"), QStringLiteral("正在运行"));
    QCOMPARE(w.labelColour("Label11"), QColor(Qt::white));
    QVERIFY(!pausea->isChecked());
    QVERIFY(w.control(QStringLiteral("Image4"))->isVisibleTo(form));
    QVERIFY(!w.control(QStringLiteral("Image2"))->isVisibleTo(form));
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  正在运行"));
    // The missed item gets neither the played mark nor the marker; its cell stays empty.
    QCOMPARE(w.cell(1, 0), QString());
    QCOMPARE(w.cell(2, 0), TodayList::marker());
    w.f.virtualClock.advanceTo(at(Monday, QStringLiteral("8:00:10")));
    QCOMPARE(w.f.plays.size(), 1);
    QCOMPARE(w.f.plays.at(0).startTime, QStringLiteral("8:00:05"));

    // Minimised while paused, the tray shows the paused tip.
    QTest::mouseClick(command1, Qt::LeftButton);
    form->minimiseToTray();
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  已暂停"));
}

void TestMainWindowDay::weekdaySwitch()
{
    // A Sunday without records; "调至星期一" brings Monday's two items.
    Window w(at(Monday.addDays(6), QStringLiteral("7:59:50")));
    QCOMPARE(w.cell(1, 1), QString());
    // The answer is queued before the trigger because the question is asked and answered inside
    // trigger(); the next line already finds it shown.
    w.f.prompter.answers.enqueue(Prompter::Answer::Yes);
    w.form->menuForm()->lingshi()->findChild<QAction *>(QStringLiteral("xinqi1"))->trigger();
    QCOMPARE(w.f.prompter.shown.size(), 1);
    QCOMPARE(w.f.prompter.shown.at(0).text, QStringLiteral("真的要调至星期一的计划吗?"));
    QCOMPARE(w.label("Label11"), QStringLiteral("星期一(临时)"));
    QCOMPARE(w.labelColour("Label11"), QColor(Qt::yellow));
    QCOMPARE(w.cell(1, 2), QStringLiteral("8:00:00"));
    QCOMPARE(w.cell(1, 0), TodayList::marker());
    // The clock stays on Sunday: Monday's items play at their own times of day, 8:00:00 and
    // 8:00:05, on the date that is really running.
    w.f.virtualClock.advanceTo(at(Monday.addDays(6), QStringLiteral("8:00:10")));
    QCOMPARE(w.f.plays.size(), 2);
}

void TestMainWindowDay::holiday()
{
    // 3月2日 lies in the period: Label1 shows its name, nothing is listed or played.
    Window w(at(Monday, QStringLiteral("7:59:50")));
    QCOMPARE(w.cell(1, 1), QStringLiteral("1")); // a working day first
    QVERIFY(
        w.f.addHoliday(QStringLiteral("春假"), QStringLiteral("3月1日"), QStringLiteral("3月8日")));
    // Passing midnight builds the new day, which takes in the holiday added above. The date is now
    // 3 March, inside the period from 1 to 8 March.
    w.f.virtualClock.advanceTo(at(Monday.addDays(1), QStringLiteral("0:00:01"))); // midnight
    auto *label1 = w.control<QLabel>(QStringLiteral("Label1"));
    QVERIFY(label1->isVisibleTo(w.form.get()));
    QCOMPARE(label1->text(), QStringLiteral("春假"));
    QCOMPARE(label1->toolTip(), QStringLiteral("每年的节假日：春假"));
    QCOMPARE(w.labelColour("Label1"), QColor(0, 255, 0));
    QCOMPARE(w.cell(1, 1), QString());
    // The list keeps its 14 rows when the day has no items; they are just empty.
    QCOMPARE(w.grid()->model()->rowCount(), 14);
}

// The pause is ended by a rebuild and not by the button or the tray entry, so the tray has to
// follow the scheduler's state and not only its own menu.
void TestMainWindowDay::rebuildEndingAPauseTellsTheTray()
{
    Window w(at(Monday, QStringLiteral("7:59:00")));
    Form1 *form = w.form.get();
    form->toggleControlPanel();
    QTest::mouseClick(w.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  已暂停"));
    const qint64 pausedIcon = form->tray()->icon().cacheKey();

    w.scheduler->loadtoday(0); // the settings window's OK, or a plan made current
    QCOMPARE(w.label("Label11"), QStringLiteral("正在运行"));
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  正在运行"));
    QVERIFY(form->tray()->icon().cacheKey() != pausedIcon);
    QCOMPARE(form->tray()->icon().cacheKey(), form->windowIcon().cacheKey());
}

void TestMainWindowDay::namesShownAsPlainText()
{
    Window w(at(Monday, QStringLiteral("7:59:50")));
    const QString plan = QStringLiteral("<b>早</b>");
    // Read as rich text this name would show as a lone "<" in italics, so both a lost tag and a
    // decoded entity would be noticed.
    const QString holiday = QStringLiteral("<i>&lt;</i>");
    w.f.setCurrentPlan(plan);
    QVERIFY(w.f.addHoliday(holiday, QStringLiteral("3月1日"), QStringLiteral("3月8日")));
    w.scheduler->loadtoday(0);

    for (const char *name : {"Label4", "Label1"}) {
        auto *label = w.control<QLabel>(QLatin1String(name));
        // text() returns the string as it was set, whatever the format, so comparing texts alone
        // would not show that the label draws it plainly.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(w.label("Label4"), plan);
    QCOMPARE(w.label("Label1"), holiday);
    // The tool tip, read as rich text, gives back the name as typed.
    QTextDocument tip;
    tip.setHtml(w.control<QLabel>(QStringLiteral("Label1"))->toolTip());
    QCOMPARE(tip.toPlainText(), QStringLiteral("每年的节假日：") + holiday);
}

void TestMainWindowDay::listScrollsWithTheCurrentRow()
{
    Window w(at(Monday, QStringLiteral("7:59:50")));
    // Adds 9:01:00 to 9:12:00, with the minute padded to two digits. Together with the two items
    // of the fixture they fill rows 1 to 14, so the item of minute i stands in row i + 2.
    for (int i = 1; i <= 12; ++i)
        w.f.addRecord(Plan, QStringLiteral("9:%1:00").arg(i, 2, 10, QLatin1Char('0')),
                      w.f.soundFile(QStringLiteral("music/%1.wav").arg(i)), Mondays);
    // A build at 9:06:30 makes the item at 9:07:00 (row 9) current.
    w.f.virtualClock.advanceTo(at(Monday, QStringLiteral("9:06:30")));
    w.scheduler->loadtoday(0);
    QCOMPARE(w.scheduler->schedule().Pos, qint16(9));
    QTableView *grid = w.grid();
    // rowAt counts from 0, and the current row is kept six rows below the top one: for row 9 that
    // gives 9 - 6 - 1 = 2, and for row 10 below it gives 3.
    QCOMPARE(grid->rowAt(0), 9 - 6 - 1); // grid row 3 at the top
    // The next item moves the marker to row 10 and the list one row on.
    w.f.virtualClock.advanceTo(at(Monday, QStringLiteral("9:07:01")));
    QCOMPARE(w.cell(10, 0), TodayList::marker());
    QCOMPARE(grid->rowAt(0), 10 - 6 - 1);
}

QTEST_MAIN(TestMainWindowDay)
#include "tst_mainwindowday.moc"
