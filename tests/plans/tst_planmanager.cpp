/*
 * Exercises the plan window through the widgets a user touches, then compares what its list and
 * grid show with the database, the settings, the application state and the scheduler. Each test
 * function builds its own PlanFixture, so plans, queued answers and the clock do not carry over to
 * the next one. Order inside a test matters: records usually go into the database first,
 * makeCurrent starts the day where a running scheduler is needed, and openView follows so that the
 * window reads finished data. Answers are queued in the prompter before the command that asks, and
 * the recorded messages are compared afterwards. Tests that need a bell to ring advance a virtual
 * clock instead of waiting.
 */
#include "planfixture.h"

#include "common/appstate.h"
#include "plans/currentplandelegate.h"
#include "scheduler/bellstatus.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The plan manager over a real data.dat: the plan list, the name box, the
// plan commands with their questions, and the plan content grid.
class TestPlanManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheCurrentPlan();
    void listsTheFirst26Plans();
    // Qt Test does not run a slot ending in _data as a test. It calls it to fill the table for the
    // slot of the same name, which then runs once for each row.
    void shutdownIsHeldWhileOpen_data();
    void shutdownIsHeldWhileOpen();
    void endOfDayWhileOpenStartsNoCountdown();
    void createsAPlan_data();
    void createsAPlan();
    void refusesThe27thPlan();
    void nameBoxKeys();
    void renamesAPlan_data();
    void renamesAPlan();
    void renamingTheCurrentPlanKeepsTheDay();
    void deletesAPlan_data();
    void deletesAPlan();
    void aPlanByDate_asksAndItsPeriodsFollow_data();
    void aPlanByDate_asksAndItsPeriodsFollow();
    void makesAPlanCurrent();
    void apostropheInAName();
    void listMenuFollowsTheList();
    void gridShowsThePlanInTimeOrder();
    void gridPosition_data();
    void gridPosition();
    void deletesARangeOfRecords();
    void deletingTheLastRowKeepsThePlace();
    void gridMenuShowsMediaInformation();
    void playsARecordNow();
    void recordsOfBellsSharingAName();
    void commandsWithNothingToActOn();
    void screenshots();

private:
    // Widgets are found by object name. If a name changes in the window, findChild returns null
    // and the tests dereference it.
    static QListWidget *list(ViewWindow &view) { return view.findChild<QListWidget *>("List1"); }
    static QLineEdit *nameBox(ViewWindow &view) { return view.findChild<QLineEdit *>("Text1"); }
    static QStringList listed(ViewWindow &view);
    static QString cell(ViewWindow &view, int row, int column);
    static void typeName(ViewWindow &view, const QString &typed);
    static void addPlans(PlanFixture &fixture, const QStringList &names);
};

// Reads the names from the shown items in row order, so comparing with planNames() checks the
// order as well as the content.
QStringList TestPlanManager::listed(ViewWindow &view)
{
    QStringList names;
    for (int i = 0; i < list(view)->count(); ++i)
        names.append(list(view)->item(i)->text());
    return names;
}

// A cell without an item and a row outside the grid both give an empty string, so tests that care
// about the number of rows compare rowCount() separately.
QString TestPlanManager::cell(ViewWindow &view, int row, int column)
{
    const QTableWidgetItem *item = view.grid()->item(row, column);
    return item ? item->text() : QString();
}

// Types into the shown name box (replacing its selected text) and presses Enter.
void TestPlanManager::typeName(ViewWindow &view, const QString &typed)
{
    QLineEdit *box = nameBox(view);
    // A failed check in this helper returns only from the helper. The test is marked as failed,
    // but its caller goes on with the next statement.
    QVERIFY(box->isVisible());
    // The offered text has to be selected as a whole. Otherwise insert() would add the typed name
    // to it instead of replacing it.
    QCOMPARE(box->selectedText(), box->text());
    box->insert(typed); // replaces the selection like typing does, any script
    QTest::keyClick(box, Qt::Key_Return);
}

// Writes straight to the database, so the limit of 26 plans that the window enforces does not
// apply here. Plans are added in the order given, which is the order the tests expect in the list.
void TestPlanManager::addPlans(PlanFixture &fixture, const QStringList &names)
{
    for (const QString &name : names)
        QCOMPARE(fixture.day.database.addPlan(name), Database::Result::Done);
}

void TestPlanManager::opensOnTheCurrentPlan()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季"), QStringLiteral("冬季"), QStringLiteral("考试")});
    // Only this plan gets a record, so the number of grid rows tells which plan is shown: 1 for
    // 冬季, 0 for the others.
    fixture.day.addRecord(QStringLiteral("冬季"), QStringLiteral("8:00:00"),
                          QStringLiteral("bell2"), PlanFixture::schoolDays());
    fixture.makeCurrent(QStringLiteral("冬季"));
    auto view = fixture.openView();
    QCOMPARE(view->windowTitle(), QStringLiteral("计划管理"));
    QCOMPARE(listed(*view),
             (QStringList{QStringLiteral("夏季"), QStringLiteral("冬季"), QStringLiteral("考试")}));
    QCOMPARE(view->selectedPlan(), QStringLiteral("冬季"));
    QCOMPARE(view->grid()->rowCount(), 1);
    // The record stores the key bell2; the grid shows the bell's display name instead.
    QCOMPARE(cell(*view, 0, 2), QStringLiteral("铃2"));
    QVERIFY(!nameBox(*view)->isVisible());

    // A click on another plan shows its records.
    list(*view)->setCurrentRow(2);
    QCOMPARE(view->grid()->rowCount(), 0);
}

void TestPlanManager::listsTheFirst26Plans()
{
    PlanFixture fixture;
    QStringList names;
    for (int i = 1; i <= 30; ++i)
        names.append(QStringLiteral("计划%1").arg(i));
    addPlans(fixture, names);
    // Plan 28 lies beyond the 26 listed entries, so the window cannot select the current plan and
    // falls back to the first one.
    fixture.makeCurrent(QStringLiteral("计划28"));
    auto view = fixture.openView();
    QCOMPARE(listed(*view), names.mid(0, 26));
    QCOMPARE(view->selectedPlan(), QStringLiteral("计划1"));
}

void TestPlanManager::shutdownIsHeldWhileOpen_data()
{
    QTest::addColumn<QString>("colsej");
    // The value of ShutdownAfterPlan expected after the window closes: -1 for on, 0 for off.
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("written");
    QTest::newRow("on") << "1" << -1 << "1";
    QTest::newRow("off") << "0" << 0 << "0";
    // Only "1" counts as on. Any other text, here "yes", is taken as off and is written back as
    // "0".
    QTest::newRow("anything else") << "yes" << 0 << "0";
}

void TestPlanManager::shutdownIsHeldWhileOpen()
{
    QFETCH(QString, colsej);
    QFETCH(int, after);
    QFETCH(QString, written);
    PlanFixture fixture;
    fixture.day.settings.writeini(QStringLiteral("cs"), QStringLiteral("colsej"), colsej);
    // The state starts as on in every row, so the "off" rows also show that closing follows the
    // setting and not the value the state had before opening.
    fixture.day.state.ShutdownAfterPlan = -1;
    auto view = fixture.openView();
    // Opening the window switches the shutdown off in the running state, whatever the setting
    // says.
    QCOMPARE(fixture.day.state.ShutdownAfterPlan, qint16(0));
    view->close();
    QCOMPARE(fixture.day.state.ShutdownAfterPlan, qint16(after));
    QCOMPARE(fixture.day.settings.readini(QStringLiteral("cs"), QStringLiteral("colsej")), written);
}

void TestPlanManager::endOfDayWhileOpenStartsNoCountdown()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("作息")});
    // The plan's only bell, so the scheduler's day is over as soon as it has rung.
    fixture.day.addRecord(QStringLiteral("作息"), QStringLiteral("7:00:00"),
                          QStringLiteral("bell1"), PlanFixture::schoolDays());
    fixture.day.settings.writeini(QStringLiteral("cs"), QStringLiteral("colsej"),
                                  QStringLiteral("1"));
    fixture.day.state.ShutdownAfterPlan = -1;
    fixture.makeCurrent(QStringLiteral("作息"));
    int countdowns = 0;
    // The count starts before the window opens and covers the whole time it stays open.
    connect(&fixture.day.scheduler(), &BellScheduler::shutdownCountdownRequested, this,
            [&countdowns] { ++countdowns; });
    auto view = fixture.openView();
    // Half a minute past the bell: it has rung and the scheduler has stopped, with
    // ShutdownAfterPlan still held at 0, so no countdown may be requested.
    fixture.day.virtualClock.advanceTo(SchedulerFixture::at(QDate(2026, 12, 14), "7:00:30"));
    QCOMPARE(fixture.day.plays.size(), 1);
    QVERIFY(!fixture.day.scheduler().isRunning());
    QCOMPARE(countdowns, 0);
    view->close();
    // Closing restores the shutdown from the setting even though the day ended in the meantime.
    QCOMPARE(fixture.day.state.ShutdownAfterPlan, qint16(-1));
}

void TestPlanManager::createsAPlan_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("plans");
    // An empty entry means that no message may appear at all.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("selected");
    const QString taken = QStringLiteral("与现有计划重名，无法新建计划！");
    QTest::newRow("new") << "考试周" << QStringList{"夏季", "考试周"} << ""
                         << "考试周";
    // Blanks at both ends are removed before the name is stored and selected.
    QTest::newRow("blanks around") << "  早上  " << QStringList{"夏季", "早上"} << ""
                                   << "早上";
    // A name that is nothing but blanks creates no plan and is dropped without a message, leaving
    // the old selection.
    QTest::newRow("only blanks") << "   " << QStringList{"夏季"} << ""
                                 << "夏季";
    // The name is refused with a message; the box still closes and the existing plan stays
    // selected.
    QTest::newRow("same name") << "夏季" << QStringList{"夏季"} << taken << "夏季";
    QTest::newRow("other case") << "abc" << QStringList{"夏季", "abc"} << ""
                                << "abc";
    // Names hold at most eight characters. The ninth, 九, is lost without a message.
    QTest::newRow("nine characters cut to eight")
        << "一二三四五六七八九" << QStringList{"夏季", "一二三四五六七八"} << ""
        << "一二三四五六七八";
}

void TestPlanManager::createsAPlan()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, plans);
    QFETCH(QString, message);
    QFETCH(QString, selected);
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季")});
    auto view = fixture.openView();
    view->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(nameBox(*view)->text(), QStringLiteral("请输入计划名"));
    // Without a focused window, as on a platform that never activates one, no widget can hold the
    // focus, so the check then passes by its second half.
    QVERIFY(nameBox(*view)->hasFocus() || !QApplication::focusWindow());
    typeName(*view, typed);
    QVERIFY(!nameBox(*view)->isVisible());
    QCOMPARE(fixture.day.database.planNames(), plans);
    QCOMPARE(listed(*view), plans);
    // The empty case needs its own branch: a list holding one empty string would not equal an
    // empty list of messages.
    QCOMPARE(fixture.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(view->selectedPlan(), selected);
}

void TestPlanManager::refusesThe27thPlan()
{
    PlanFixture fixture;
    QStringList names;
    // Twenty-five plans leave room for exactly one more, so the same test covers the last accepted
    // plan and the first refused one.
    for (int i = 1; i <= 25; ++i)
        names.append(QString::number(i));
    addPlans(fixture, names);
    auto view = fixture.openView();
    view->newPlan();
    QVERIFY(nameBox(*view)->isVisible());
    typeName(*view, QStringLiteral("26"));
    QCOMPARE(listed(*view).size(), 26);

    view->newPlan();
    // The limit is checked before a name is asked for: the box never opens for the 27th plan.
    QVERIFY(!nameBox(*view)->isVisible());
    QCOMPARE(fixture.messages(), QStringList{QStringLiteral("最多可制订26套计划！")});
}

// Esc cancels; Enter on an empty box hides it; an empty box keeps the focus.
void TestPlanManager::nameBoxKeys()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季")});
    auto view = fixture.openView();
    view->activateWindow();
    // Keyboard focus moves only within an active window, and the later steps depend on the box
    // losing and regaining it.
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    view->newPlan();
    // A complete name is typed first, so the check below shows that Esc discards it rather than
    // finding nothing to store.
    nameBox(*view)->insert(QStringLiteral("冬季"));
    QTest::keyClick(nameBox(*view), Qt::Key_Escape);
    QVERIFY(!nameBox(*view)->isVisible());
    QVERIFY(view->isVisible()); // Esc went to the box, not to the window
    QCOMPARE(fixture.day.database.planNames(), QStringList{QStringLiteral("夏季")});

    view->renamePlan();
    QCOMPARE(nameBox(*view)->text(), QStringLiteral("夏季"));
    nameBox(*view)->clear();
    // Leaving an emptied box is not a commit: the focus comes back to it. The check polls with the
    // event loop running, so the return may take a few events.
    list(*view)->setFocus();
    QTRY_VERIFY(nameBox(*view)->hasFocus());
    // Enter on the emptied box ends the renaming and the plan keeps its old name.
    QTest::keyClick(nameBox(*view), Qt::Key_Return);
    QVERIFY(!nameBox(*view)->isVisible());
    QCOMPARE(fixture.day.database.planNames(), QStringList{QStringLiteral("夏季")});

    // Clicking elsewhere commits a typed name.
    view->newPlan();
    nameBox(*view)->insert(QStringLiteral("冬季"));
    // The same loss of focus as above, but with a name in the box, so this time the plan is
    // created and the box closes.
    list(*view)->setFocus();
    QTRY_COMPARE(fixture.day.database.planNames(),
                 (QStringList{QStringLiteral("夏季"), QStringLiteral("冬季")}));
    QVERIFY(!nameBox(*view)->isVisible());
}

void TestPlanManager::renamesAPlan_data()
{
    // Each row types a new name for 冬季, the second of three plans.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("plans");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("发现同名计划，无法改名，请删除后重试！");
    QTest::newRow("new name") << " 秋季 " << QStringList{"夏季", "秋季", "abc"} << "";
    // A plan's own name is not a clash with itself: nothing changes and no message appears.
    QTest::newRow("same name") << "冬季" << QStringList{"夏季", "冬季", "abc"} << "";
    QTest::newRow("blank") << "  " << QStringList{"夏季", "冬季", "abc"} << "";
    QTest::newRow("taken") << "夏季" << QStringList{"夏季", "冬季", "abc"} << taken;
    // Names are compared without regard to case, so ABC clashes with the existing abc.
    QTest::newRow("taken in another case") << "ABC" << QStringList{"夏季", "冬季", "abc"} << taken;
}

void TestPlanManager::renamesAPlan()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, plans);
    QFETCH(QString, message);
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季"), QStringLiteral("冬季"), QStringLiteral("abc")});
    // Two records make it visible whether the plan's content follows its name.
    fixture.day.addRecord(QStringLiteral("冬季"), QStringLiteral("8:00:00"),
                          QStringLiteral("bell1"), PlanFixture::schoolDays());
    fixture.day.addRecord(QStringLiteral("冬季"), QStringLiteral("9:00:00"),
                          QStringLiteral("bell2"), PlanFixture::schoolDays());
    auto view = fixture.openView();
    list(*view)->setCurrentRow(1);
    view->findChild<QPushButton *>("Command5")->click();
    typeName(*view, typed);
    QCOMPARE(fixture.day.database.planNames(), plans);
    QCOMPARE(listed(*view), plans);
    // The renamed plan keeps its place in the list instead of moving to the end.
    QCOMPARE(list(*view)->currentRow(), 1);
    // The name at index 1 is the one the plan should end up with, 秋季 after a successful renaming
    // and 冬季 otherwise. The records must be found under it in both cases.
    QCOMPARE(fixture.storedTimes(plans.at(1)), (QStringList{"8:00:00", "9:00:00"}));
    QCOMPARE(view->grid()->rowCount(), 2);
    QCOMPARE(fixture.messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestPlanManager::renamingTheCurrentPlanKeepsTheDay()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("作息")});
    fixture.day.addRecord(QStringLiteral("作息"), QStringLiteral("7:00:00"),
                          QStringLiteral("bell1"), PlanFixture::schoolDays());
    fixture.makeCurrent(QStringLiteral("作息"));
    QVERIFY(fixture.day.scheduler().isRunning());
    auto view = fixture.openView();
    // The window opened on the current plan, so no selection is needed before renaming.
    view->renamePlan();
    typeName(*view, QStringLiteral("新作息"));
    // The current plan's name is held in the state, the settings and the scheduler's status. All
    // three have to follow the renaming, or the day would refer to a plan that no longer exists.
    QCOMPARE(fixture.day.state.CurrentPlan, QStringLiteral("新作息"));
    QCOMPARE(fixture.day.settings.readini(QStringLiteral("当前计划"), QStringLiteral("name")),
             QStringLiteral("新作息"));
    QCOMPARE(fixture.day.scheduler().status()->planName(), QStringLiteral("新作息"));
    QVERIFY(fixture.day.scheduler().isRunning());
    // The bell waiting for 7:00:00 must survive the renaming and ring exactly once.
    fixture.day.virtualClock.advanceTo(SchedulerFixture::at(QDate(2026, 12, 14), "7:00:10"));
    QCOMPARE(fixture.day.plays.size(), 1);
}

void TestPlanManager::aPlanByDate_asksAndItsPeriodsFollow_data()
{
    QTest::addColumn<bool>("rename");
    // One answer for each question, taken in the order in which the questions come.
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("periodPlans");
    QTest::addColumn<QString>("dayPlan");
    QTest::addColumn<QString>("firstItem");
    using A = Prompter::Answer;
    // The number in the text is the count of periods using the plan; the test adds exactly one.
    const QString renaming = QStringLiteral(
        "计划“考试”被 1 个日期段使用，改名后这些日期段将随之使用“新考试”。是否继续？");
    const QString deleting =
        QStringLiteral("计划“考试”被 1 个日期段使用，删除计划将同时删除这些日期段。是否继续？");
    const QString ask = QStringLiteral("真的要删除“考试”吗?");
    QTest::newRow("rename, no") << true << QList<A>{A::No} << QStringList{renaming}
                                << QStringList{"考试"} << "考试"
                                << "7:30:00";
    QTest::newRow("rename") << true << QList<A>{A::Yes} << QStringList{renaming}
                            << QStringList{"新考试"} << "新考试"
                            << "7:30:00";
    // Deleting asks twice, first about the plan and then about its periods. A No to the second
    // question keeps both.
    QTest::newRow("delete, no") << false << QList<A>{A::Yes, A::No} << QStringList{ask, deleting}
                                << QStringList{"考试"} << "考试"
                                << "7:30:00";
    // With the period gone, the day falls back to the current plan 作息, whose bell is at 7:00:00
    // instead of 7:30:00.
    QTest::newRow("delete") << false << QList<A>{A::Yes, A::Yes} << QStringList{ask, deleting}
                            << QStringList{} << "作息"
                            << "7:00:00";
}

// Today (Monday 14 December) is in the exam week, which rings the plan 考试.
void TestPlanManager::aPlanByDate_asksAndItsPeriodsFollow()
{
    QFETCH(bool, rename);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, periodPlans);
    QFETCH(QString, dayPlan);
    QFETCH(QString, firstItem);
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("作息"), QStringLiteral("考试")});
    // The two plans ring at different times, so the first entry of the schedule reveals which of
    // them was built into the day.
    fixture.day.addRecord(QStringLiteral("作息"), QStringLiteral("7:00:00"),
                          QStringLiteral("bell1"), PlanFixture::schoolDays());
    fixture.day.addRecord(QStringLiteral("考试"), QStringLiteral("7:30:00"),
                          QStringLiteral("bell2"), PlanFixture::schoolDays());
    // The period has to be stored before makeCurrent, so that the day is planned with it.
    QCOMPARE(fixture.day.database.periods().addPlanPeriod({"考试", 2026, "12月14日", "12月18日"}),
             Database::Result::Done);
    fixture.makeCurrent(QStringLiteral("作息"));
    // A period covering today takes precedence over the current plan, which remains 作息 in the
    // state.
    QCOMPARE(fixture.day.scheduler().dayPlan(), QStringLiteral("考试"));
    auto view = fixture.openView();
    list(*view)->setCurrentRow(1);
    for (Prompter::Answer answer : answers)
        fixture.day.prompter.answers.enqueue(answer);
    if (rename) {
        view->findChild<QPushButton *>("Command5")->click();
        typeName(*view, QStringLiteral("新考试"));
    } else {
        view->findChild<QPushButton *>("Command2")->click();
    }
    QCOMPARE(fixture.messages(), messages);
    QStringList stored;
    for (const PlanPeriod &period : fixture.day.database.periods().planPeriods())
        stored << period.plan;
    QCOMPARE(stored, periodPlans);
    BellScheduler &scheduler = fixture.day.scheduler();
    QCOMPARE(scheduler.dayPlan(), dayPlan);
    QCOMPARE(scheduler.status()->planName(), dayPlan);
    // The schedule's entries are counted from 1, so this is the first bell of the day.
    QCOMPARE(scheduler.schedule().Items[1].StartTime, firstItem);
    // No row touches the current plan: only the plan chosen by date is renamed or deleted.
    QCOMPARE(fixture.day.state.CurrentPlan, QStringLiteral("作息"));
}

void TestPlanManager::deletesAPlan_data()
{
    // The list row to delete, counted from 0 in the order 夏季, 作息, 考试. Row 1 is the current plan.
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("plans");
    // After a deletion the plan that moves up into the freed row is selected. If the last row was
    // deleted, the new last one is, so deleting row 2 selects 作息.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("running");
    using A = Prompter::Answer;
    const QString ask = QStringLiteral("真的要删除“%1”吗?");
    const QString warn = QStringLiteral("此计划正在运行中，是否真的要删除？");
    const QString stops = QStringLiteral("当前计划将被删除，铃声会立即停止，请尽快启用其他计划……");
    QTest::newRow("other plan") << 0 << QList<A>{A::Yes} << QStringList{"作息", "考试"} << "作息"
                                << QStringList{ask.arg("夏季")} << true;
    QTest::newRow("last plan") << 2 << QList<A>{A::Yes} << QStringList{"夏季", "作息"} << "作息"
                               << QStringList{ask.arg("考试")} << true;
    QTest::newRow("no") << 0 << QList<A>{A::No} << QStringList{"夏季", "作息", "考试"} << "夏季"
                        << QStringList{ask.arg("夏季")} << true;
    // The current plan needs a second Yes. A No to the warning leaves the plan, its records and
    // the running bells as they were.
    QTest::newRow("current, no to the warning")
        << 1 << QList<A>{A::Yes, A::No} << QStringList{"夏季", "作息", "考试"} << "作息"
        << QStringList{ask.arg("作息"), warn} << true;
    // Three messages but only two queued answers: the last one tells that the bells stop and needs
    // no reply from the queue.
    QTest::newRow("current") << 1 << QList<A>{A::Yes, A::Yes} << QStringList{"夏季", "考试"}
                             << "考试" << QStringList{ask.arg("作息"), warn, stops} << false;
}

void TestPlanManager::deletesAPlan()
{
    QFETCH(int, row);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(QStringList, plans);
    QFETCH(QString, selected);
    QFETCH(QStringList, messages);
    QFETCH(bool, running);
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季"), QStringLiteral("作息"), QStringLiteral("考试")});
    // One record for each plan, so the number of records left must equal the number of plans left.
    for (const QString &plan :
         {QStringLiteral("夏季"), QStringLiteral("作息"), QStringLiteral("考试")})
        fixture.day.addRecord(plan, QStringLiteral("7:00:00"), QStringLiteral("bell1"),
                              PlanFixture::schoolDays());
    fixture.makeCurrent(QStringLiteral("作息"));
    auto view = fixture.openView();
    list(*view)->setCurrentRow(row);
    for (Prompter::Answer answer : answers)
        fixture.day.prompter.answers.enqueue(answer);
    view->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(fixture.messages(), messages);
    QCOMPARE(fixture.day.database.planNames(), plans);
    QCOMPARE(listed(*view), plans);
    QCOMPARE(view->selectedPlan(), selected);
    QCOMPARE(fixture.day.scheduler().isRunning(), running);
    // Counted with plain SQL across all plans, which also finds records left behind under a
    // deleted plan's name. A query without a result gives 0 and fails the comparison.
    const int records =
        SqliteFile::rows(fixture.day.state.DataPath, QStringLiteral("SELECT count(*) FROM list"))
            .value(0)
            .value(0)
            .toInt();
    QCOMPARE(records, int(plans.size()));
    if (!running) {
        QCOMPARE(fixture.day.settings.readini(QStringLiteral("当前计划"), QStringLiteral("name")),
                 QString());
        // Goes past 7:00:00, when the deleted plan would have rung.
        fixture.day.virtualClock.advanceTo(SchedulerFixture::at(QDate(2026, 12, 14), "7:00:10"));
        QVERIFY(fixture.day.plays.isEmpty()); // the bells stopped
    }
}

void TestPlanManager::makesAPlanCurrent()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("夏季"), QStringLiteral("冬季")});
    // Only 冬季 has a bell, so a ring at the end can come only from the newly chosen plan.
    fixture.day.addRecord(QStringLiteral("冬季"), QStringLiteral("7:00:00"),
                          QStringLiteral("bell1"), PlanFixture::schoolDays());
    fixture.makeCurrent(QStringLiteral("夏季"));
    auto view = fixture.openView();
    // The current plan's entry is marked; its text stays the plan's name.
    const auto marked = [&view] {
        QStringList names;
        for (int row = 0; row < list(*view)->count(); ++row) {
            if (list(*view)->item(row)->data(CurrentPlanDelegate::CurrentRole).toBool())
                names << list(*view)->item(row)->text();
        }
        return names;
    };
    QCOMPARE(marked(), QStringList{QStringLiteral("夏季")});
    list(*view)->setCurrentRow(1);
    // No answer is queued here, and the prompter then replies No: the question is recorded, but
    // state and mark stay with the old plan.
    view->useAsCurrentPlan(); // No
    QCOMPARE(fixture.day.state.CurrentPlan, QStringLiteral("夏季"));
    QCOMPARE(marked(), QStringList{QStringLiteral("夏季")});
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->findChild<QPushButton *>("Command7")->click();
    // Both attempts asked the same question, the refused one and the accepted one.
    QCOMPARE(fixture.messages(), (QStringList(2, QStringLiteral("真的要立即启用“冬季”吗？"))));
    QCOMPARE(fixture.day.state.CurrentPlan, QStringLiteral("冬季"));
    QCOMPARE(marked(), QStringList{QStringLiteral("冬季")});
    QCOMPARE(view->selectedPlan(), QStringLiteral("冬季"));
    // Exactly one log entry: the refused attempt leaves none.
    QCOMPARE(fixture.day.logCount(QStringLiteral("：计划管理：启用计划“冬季”\r\n")), 1);
    QVERIFY(fixture.day.scheduler().isRunning());
    fixture.day.virtualClock.advanceTo(SchedulerFixture::at(QDate(2026, 12, 14), "7:00:10"));
    QCOMPARE(fixture.day.plays.size(), 1);
}

// A name with an apostrophe goes through every plan command.
void TestPlanManager::apostropheInAName()
{
    PlanFixture fixture;
    auto view = fixture.openView();
    view->newPlan();
    // An apostrophe would end a quoted SQL text early if the name were pasted into a statement
    // unescaped, so each command has to pass it on unharmed.
    typeName(*view, QStringLiteral("Tom's"));
    QCOMPARE(listed(*view), QStringList{QStringLiteral("Tom's")});
    view->renamePlan();
    typeName(*view, QStringLiteral("Ann's"));
    QCOMPARE(fixture.day.database.planNames(), QStringList{QStringLiteral("Ann's")});
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->useAsCurrentPlan();
    QCOMPARE(fixture.day.state.CurrentPlan, QStringLiteral("Ann's"));
    // Two answers, because the plan has just become the current one and deleting it brings the
    // extra warning.
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->deletePlan();
    QVERIFY(fixture.day.database.planNames().isEmpty());
    QVERIFY(listed(*view).isEmpty());
}

void TestPlanManager::listMenuFollowsTheList()
{
    PlanFixture fixture;
    auto view = fixture.openView();
    const auto entry = [&view](const char *name) {
        return view->listMenu()->findChild<QAction *>(QLatin1String(name));
    };
    // Called directly to set the entries for the present list, without opening the menu. With no
    // plan there is nothing to delete or rename, but a new plan can still be made.
    view->prepareListMenu();
    QVERIFY(!entry("ldel")->isEnabled());
    QVERIFY(!entry("lren")->isEnabled());
    QVERIFY(entry("lnew")->isEnabled());
    QCOMPARE(entry("luser")->text(), QStringLiteral("启用此计划"));
    entry("lnew")->trigger();
    typeName(*view, QStringLiteral("夏季"));
    // Prepared again now that the new plan is there and selected, so the entries that need a plan
    // become available.
    view->prepareListMenu();
    QVERIFY(entry("ldel")->isEnabled());
    QVERIFY(entry("lren")->isEnabled());
}

void TestPlanManager::gridShowsThePlanInTimeOrder()
{
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("作息")});
    const QString plan = QStringLiteral("作息");
    const QString song = fixture.day.soundFile(QStringLiteral("music/课间.mp3"));
    // The records go in out of order. Compared as plain text, "13:00:00" would also come before
    // "7:00:00", so the expected order needs a comparison by time.
    fixture.day.addRecord(plan, "13:00:00", "bell2", PlanFixture::schoolDays(), "13:00:40", 80);
    // Days are numbered from Sunday as 1 to Saturday as 7, while the grid starts with Monday. Day
    // 1 therefore appears in the last day column, and {2, 7} below marks Mon and Sat.
    fixture.day.addRecord(plan, "7:00:00", song, {1}, QString(), 75);
    fixture.day.addRecord(plan, "9:30:00", "bell10", {2, 7});
    auto view = fixture.openView();
    QTableWidget *grid = view->grid();
    QStringList headers;
    for (int column = 0; column < grid->columnCount(); ++column)
        headers.append(grid->horizontalHeaderItem(column)->text());
    QCOMPARE(headers, (QStringList{"No", "播放时间", "播放音乐", "结束时间", "音量", "Mon", "Tue",
                                   "Wed", "Thu", "Fri", "Sat", "Sun", ""}));
    QCOMPARE(grid->rowCount(), 3);
    // Worked out from the records above: the 9:30:00 one gives no volume and shows 100, and a
    // missing end time leaves its cell blank.
    const QList<QStringList> rows{
        {"1", "7:00:00", song, "", "75", "否", "否", "否", "否", "否", "否", "是"},
        {"2", "9:30:00", "铃10", "", "100", "是", "否", "否", "否", "否", "是", "否"},
        {"3", "13:00:00", "铃2", "13:00:40", "80", "是", "是", "是", "是", "是", "否", "否"}};
    for (int row = 0; row < rows.size(); ++row) {
        // Twelve columns carry data; the thirteenth has a blank header and is not compared.
        for (int column = 0; column < 12; ++column)
            QCOMPARE(cell(*view, row, column), rows.at(row).at(column));
    }
    QCOMPARE(grid->currentRow(), 0);
    // Every column shows its texts whole.
    const QFontMetrics metrics(grid->font());
    for (int column = 1; column < 12; ++column) {
        if (column == 2)
            continue; // long paths scroll
        // Six pixels beyond the text's own width are required for the cell's margins, measured
        // with the grid's own font.
        for (int row = 0; row < 3; ++row)
            QVERIFY2(metrics.horizontalAdvance(cell(*view, row, column)) + 6 <=
                         grid->columnWidth(column),
                     qPrintable(QStringLiteral("column %1 cuts its text").arg(column)));
    }
}

void TestPlanManager::gridPosition_data()
{
    // The first number is a row counted from 1, so 3|2 makes index 2 current. In 6|9 it is smaller
    // than the second number and the first row is taken; 40 exceeds the 30 rows and ends at the
    // last index, 29.
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("current");
    QTest::newRow("first") << "1|1" << 0;
    QTest::newRow("third") << "3|2" << 2;
    QTest::newRow("above the top") << "6|9" << 0;
    QTest::newRow("beyond the end") << "40|30" << 29;
}

void TestPlanManager::gridPosition()
{
    QFETCH(QString, position);
    QFETCH(int, current);
    PlanFixture fixture;
    addPlans(fixture, {QStringLiteral("作息")});
    // Gives 8:00:00 to 8:29:00, with minutes padded to two digits, so that row index and minute
    // agree.
    for (int i = 0; i < 30; ++i)
        fixture.day.addRecord(QStringLiteral("作息"),
                              QStringLiteral("8:%1:00").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("bell1"), PlanFixture::schoolDays());
    auto view = fixture.openView();
    view->viewjihua(position);
    QCOMPARE(view->grid()->currentRow(), current);
}

void TestPlanManager::deletesARangeOfRecords()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    addPlans(fixture, {plan});
    const QStringList times{"7:00:00", "8:00:00", "9:00:00", "10:00:00", "11:00:00"};
    for (const QString &time : times)
        fixture.day.addRecord(plan, time, QStringLiteral("bell3"), PlanFixture::schoolDays());
    fixture.makeCurrent(plan);
    auto view = fixture.openView();
    QTableWidget *grid = view->grid();
    // Rows 4 down to 2, selected from the far end as the mouse would.
    grid->setCurrentCell(3, 0);
    // Indexes 1 to 3 are the records of 8:00:00, 9:00:00 and 10:00:00. The question must name the
    // earlier time first although the current cell is at the later end.
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, grid->columnCount() - 1), true);
    view->deleteRecords(); // answered No
    QCOMPARE(fixture.day.prompter.shown.last().text,
             QStringLiteral("真的要删除8:00:00至10:00:00之间所有的铃声！"));
    QCOMPARE(fixture.day.prompter.shown.last().title, QStringLiteral("真的要删除吗？"));
    QCOMPARE(fixture.storedTimes(plan), times);
    QCOMPARE(grid->currentRow(), 3);

    // Selected afresh, so that this half does not depend on what the refused deletion left
    // selected.
    grid->setCurrentCell(3, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, grid->columnCount() - 1), true);
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->findChild<QPushButton *>("Command4")->click();
    QCOMPARE(fixture.storedTimes(plan), (QStringList{"7:00:00", "11:00:00"}));
    QCOMPARE(grid->rowCount(), 2);
    // The record after the deleted range, 11:00:00, has moved up to index 1 and becomes current.
    QCOMPARE(grid->currentRow(), 1);
    // Today's schedule was built again without them.
    QCOMPARE(fixture.day.scheduler().schedule().Count, 2);

    // A single selected row gets a different question, with its time and the bell's shown name
    // instead of a range.
    grid->setCurrentCell(0, 0);
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->deleteRecords();
    QCOMPARE(fixture.day.prompter.shown.last().text,
             QStringLiteral("真的要删除7:00:00的“铃3”铃声吗！"));
    QCOMPARE(fixture.storedTimes(plan), QStringList{"11:00:00"});
}

void TestPlanManager::deletingTheLastRowKeepsThePlace()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    addPlans(fixture, {plan});
    for (int hour = 7; hour <= 11; ++hour)
        fixture.day.addRecord(plan, QStringLiteral("%1:00:00").arg(hour), QStringLiteral("bell1"),
                              PlanFixture::schoolDays());
    auto view = fixture.openView();
    // Selects 11:00:00, the last of the five records.
    view->grid()->setCurrentCell(4, 0);
    // The record went missing meanwhile: reported, and the grid refilled.
    fixture.day.database.deleteRecord(plan, QStringLiteral("11:00:00"), QStringLiteral("bell1"));
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    view->deleteRecords();
    QCOMPARE(fixture.day.prompter.shown.last().text,
             QStringLiteral("不会吧，竟然找不到这个记录！！！"));
    QCOMPARE(view->grid()->rowCount(), 4);
    // Index 4 no longer exists among four rows, so the place moves to the new last row instead of
    // jumping to the top.
    QCOMPARE(view->grid()->currentRow(), 3);
}

void TestPlanManager::gridMenuShowsMediaInformation()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    addPlans(fixture, {plan});
    auto view = fixture.openView();
    // Searches submenus as well, so an entry is found at whatever depth it sits.
    const auto entry = [&view](const char *name) {
        return view->gridMenu()->findChild<QAction *>(QLatin1String(name),
                                                      Qt::FindChildrenRecursively);
    };
    view->prepareGridMenu();
    QVERIFY(entry("jadd")->isEnabled());
    // These entries need a record to act on; adding works on an empty plan too.
    for (const char *name : {"jdel", "jedit", "viewfileinfo", "jnowplay"})
        QVERIFY2(!entry(name)->isEnabled(), name);

    const QString song = fixture.day.soundFile(QStringLiteral("music/课间.wav"));
    // The length is cut to whole seconds, not rounded: 185.7 becomes 185, which is 3 times 60 plus
    // 5 and reads 3分5秒.
    fixture.measuring.lengths.insert(song, 185.7);
    fixture.day.addRecord(plan, "7:00:00", song, PlanFixture::schoolDays());
    // The record was written behind the open window, so the grid has to be filled again before the
    // menu can refer to it.
    view->viewjihua(QStringLiteral("1|1"));
    view->prepareGridMenu();
    for (const char *name : {"jdel", "jedit", "viewfileinfo", "jnowplay"})
        QVERIFY2(entry(name)->isEnabled(), name);
    QCOMPARE(entry("wenjian")->text(), QStringLiteral("文件：") + song);
    QCOMPARE(entry("changdu")->text(), QStringLiteral("曲长：3分5秒"));
    QCOMPARE(entry("viewfileinfo")->text(), QStringLiteral("查看音乐信息"));
}

void TestPlanManager::playsARecordNow()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    addPlans(fixture, {plan});
    const QString bell = fixture.day.soundFile(QStringLiteral("bells/3.wav"));
    fixture.day.setBell(3, QStringLiteral("上课铃"), bell, true);
    fixture.day.addRecord(plan, "7:00:00", "bell3", PlanFixture::schoolDays(), QString(), 60);
    auto view = fixture.openView();
    QCOMPARE(cell(*view, 0, 2), QStringLiteral("上课铃"));
    // Drops the calls made so far, so that those found below come from this command alone.
    fixture.day.player.calls.clear();
    view->gridMenu()->findChild<QAction *>("jnowplay")->trigger();
    QVERIFY2(fixture.day.player.calls.contains(QStringLiteral("setFile(%1)").arg(bell)),
             qPrintable(fixture.day.player.calls.join(',')));
    // The record's volume of 60 is converted to the player's own scale before it is passed on.
    QVERIFY(fixture.day.player.calls.contains(QStringLiteral("setVolume(-1620)")));
}

// Two bells may carry one name: a record acts on its own bell, not on the
// first bell of the name the grid shows.
void TestPlanManager::recordsOfBellsSharingAName()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    addPlans(fixture, {plan});
    const QString third = fixture.day.soundFile(QStringLiteral("bells/3.wav"));
    const QString fourth = fixture.day.soundFile(QStringLiteral("bells/4.wav"));
    fixture.day.setBell(3, QStringLiteral("上课铃"), third, true);
    fixture.day.setBell(4, QStringLiteral("上课铃"), fourth, true);
    // Both records use the second of the two bells. Going back from the shown name to a bell would
    // find bell 3 first and play its file.
    fixture.day.addRecord(plan, "7:00:00", "bell4", PlanFixture::schoolDays());
    fixture.day.addRecord(plan, "8:00:00", "bell4", PlanFixture::schoolDays());
    auto view = fixture.openView();
    QCOMPARE(cell(*view, 0, 2), QStringLiteral("上课铃"));

    view->grid()->setCurrentCell(0, 0);
    fixture.day.player.calls.clear();
    view->playRecordNow();
    QVERIFY2(fixture.day.player.calls.contains(QStringLiteral("setFile(%1)").arg(fourth)),
             qPrintable(fixture.day.player.calls.join(',')));

    view->grid()->setCurrentCell(1, 0);
    fixture.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    // Deleting has to look for bell4 as well; a search for bell3 at 8:00:00 would match no record.
    view->deleteRecords();
    QCOMPARE(fixture.storedTimes(plan), QStringList{"7:00:00"});
    QCOMPARE(view->grid()->rowCount(), 1);
}

void TestPlanManager::commandsWithNothingToActOn()
{
    PlanFixture fixture;
    auto view = fixture.openView();
    // Each of the four buttons needs a selected plan and gives the same message without one.
    for (const char *button : {"Command2", "Command5", "Command7", "Command3"})
        view->findChild<QPushButton *>(button)->click();
    QCOMPARE(fixture.messages(), QStringList(4, QStringLiteral("请先新建或选择一个计划！")));
    QVERIFY(!view->editor());

    // Clears the four messages, so the later comparison holds only what the empty plan causes.
    fixture.day.prompter.shown.clear();
    view->newPlan();
    // A newly made plan is selected, so the commands get past the check for a plan and reach the
    // one for records.
    typeName(*view, QStringLiteral("空计划"));
    view->findChild<QPushButton *>("Command6")->click();
    view->findChild<QPushButton *>("Command4")->click(); // nothing to delete: no question
    QCOMPARE(fixture.messages(), QStringList{QStringLiteral("此计划还没有记录，请先添加记录！")});
    QVERIFY(!view->editor());
}

// With BELL_SCREENSHOT_DIR set: pictures of the windows for the documentation.
void TestPlanManager::screenshots()
{
    // An unset variable and an empty one both give an empty string here, and the test is skipped
    // in either case.
    const QString shots = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("BELL_SCREENSHOT_DIR names no folder for the pictures");
    PlanFixture fixture;
    const QStringList names{"上课铃", "下课铃", "预备铃", "广播操", "眼保健操"};
    for (int n = 1; n <= names.size(); ++n)
        fixture.day.setBell(n, names.at(n - 1),
                            fixture.day.soundFile(QStringLiteral("bells/%1.wav").arg(n)), true);
    addPlans(fixture, {"夏季作息", "冬季作息", "考试周", "运动会"});
    const QString plan = QStringLiteral("夏季作息");
    const QString song = fixture.day.soundFile(QStringLiteral("music/眼保健操音乐.mp3"));
    const QString folder =
        fixture.day.tree.folder(QStringLiteral("music/课间音乐")) + QLatin1Char('/');
    const QStringList times{"7:20:00",  "7:30:00",  "8:00:00",  "8:40:00",  "8:50:00",
                            "9:30:00",  "9:50:00",  "10:15:00", "10:20:00", "11:00:00",
                            "11:10:00", "11:50:00", "14:00:00", "14:40:00", "14:50:00",
                            "15:30:00", "15:40:00", "16:20:00", "16:30:00", "17:10:00"};
    // Indexes 7, 8 and 19 are special: a folder from 10:15:00 to 10:19:50, a song at volume 75,
    // and a last bell that also rings on Saturday. The rest alternate between bell1 and bell2 by i
    // % 2 + 1.
    for (int i = 0; i < times.size(); ++i) {
        const QString target = i == 7   ? folder
                               : i == 8 ? song
                                        : QStringLiteral("bell%1").arg(i % 2 + 1);
        fixture.day.addRecord(plan, times.at(i), target,
                              i == 19 ? QList<int>{2, 3, 4, 5, 6, 7} : PlanFixture::schoolDays(),
                              i == 7 ? QStringLiteral("10:19:50") : QString(), i == 8 ? 75 : 100);
    }
    fixture.makeCurrent(plan);
    fixture.measuring.fileLength = 185;
    auto view = fixture.openView();
    // Index 8 is the song at 10:20:00, which gives the media information submenu a file to
    // describe.
    view->grid()->setCurrentCell(8, 0);
    // Runs the event loop briefly so that pending layout and painting are done before the picture
    // is taken.
    QTest::qWait(50);
    view->grab().save(shots + QStringLiteral("/planmanager.png"));

    view->prepareListMenu();
    // Shown once so that it gets its size and layout; its picture is added further down, after it
    // is hidden.
    view->listMenu()->popup(view->mapToGlobal(QPoint(60, 80)));
    QTest::qWait(50);
    view->listMenu()->hide();

    view->prepareGridMenu();
    view->gridMenu()->popup(view->mapToGlobal(QPoint(400, 260)));
    QAction *info = view->gridMenu()->findChild<QAction *>("viewfileinfo");
    // Highlights the entry whose submenu is opened next, as it would look under the mouse.
    view->gridMenu()->setActiveAction(info);
    info->menu()->popup(view->mapToGlobal(QPoint(520, 330)));
    QTest::qWait(50);
    // The menus over the window, where they open.
    QPixmap withMenus = view->grab();
    {
        // Menus are windows of their own and are missing from the view's picture, so they are
        // painted into it. The block ends the painter before the pixmap is saved.
        QPainter painter(&withMenus);
        painter.drawPixmap(300, 260, view->gridMenu()->grab());
        const QRect entry = view->gridMenu()->actionGeometry(info);
        // The entry's rectangle is relative to its menu, so the menu's own top of 260 is added to
        // line the submenu up with it. The 4 pixels let the two frames overlap.
        painter.drawPixmap(300 + view->gridMenu()->width() - 4, 260 + entry.top(),
                           info->menu()->grab());
        painter.drawPixmap(60, 80, view->listMenu()->grab());
    }
    withMenus.save(shots + QStringLiteral("/planmanager-menus.png"));
    info->menu()->hide();
    view->gridMenu()->hide();

    // The call returns while the editor is still open, which is what allows the picture. The
    // editor is then rejected before the next one is opened.
    view->addRecord();
    QTest::qWait(50);
    view->editor()->grab().save(shots + QStringLiteral("/editor-adding.png"));
    view->editor()->reject();
    // Index 7 is the folder record, the only one with an end time, so the editor is pictured with
    // that field in use.
    view->grid()->setCurrentCell(7, 0);
    view->editRecord();
    QTest::qWait(50);
    view->editor()->grab().save(shots + QStringLiteral("/editor-editing.png"));
    view->editor()->reject();
}

// Supplies a main() with the QApplication that widgets need. The moc file has to be included here
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPlanManager)
#include "tst_planmanager.moc"
