/*
 * Drives the plan manager's add and edit dialog through its real widgets and compares what it
 * leaves behind: rows in the database, cells in the grid and messages shown. Most tests call
 * open(), which builds a fresh fixture with plan 作息, opens the view and hands back the dialog; the
 * few that need a special database build the same chain by hand. Times travel as lists of hour,
 * minute and second through setStart, setStop, start and stop. Tests share no state, but inside
 * one the order counts: records the grid should show are stored before the view opens, and the
 * stop-time box is ticked before the stop fields are filled.
 */
#include "planfixture.h"
#include "sqlitefile.h"

#include "common/appstate.h"
#include "scheduler/bellstatus.h"
#include "settings/zonetable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

// The record editor over a real data.dat: how it opens, its key rules and
// spin arrows, the checks of a save with their messages, and what is stored.
class TestRecordEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addingOpensWithDefaults();
    // Slots ending in _data are not tests themselves: QTest calls each one before the test of the
    // same name and then runs that test once per row.
    void editingFillsTheRow_data();
    void editingFillsTheRow();
    void timeFields_data();
    void timeFields();
    void stopTimeTick();
    void validation_data();
    void validation();
    void storedForms_data();
    void storedForms();
    void addsRecordsInARow();
    void duplicateTimeIsRefused();
    void eightyEightRecordsAtMost();
    void editsARecord();
    void editRefusals();
    void editingATwinRewritesThatRow();
    void programSwitchesTheSoundOff();
    void folderChoice();
    void sharedFileDialogFilter();
    void savingAndClosingRebuildTodayOfTheCurrentPlan();
    void listensToABell();
    void zonesAreTickedStoredAndShown();

private:
    // Everything a test must keep alive while it uses the editor. Members are destroyed in reverse
    // order, so the view goes before the fixture it was opened from; swapping the two would
    // destroy the fixture while the view still exists.
    struct Open
    {
        std::unique_ptr<PlanFixture> fixture;
        std::unique_ptr<ViewWindow> view;
        // Comes from the view and stays null when no editor opened. Saving an edit deletes the
        // editor, so tests that go on after such a save watch it through a QPointer instead of
        // this raw pointer.
        InpuWindow *editor = nullptr;
    };
    // The plan manager on plan 作息 (current) with records at the times given
    // (bell1 on school days), and the editor opened in mode; editing opens on
    // grid row editRow.
    static Open open(int mode, const QStringList &times = {}, int editRow = 0);
    // Finds a widget by object name anywhere below the editor. The type is part of the match, so a
    // right name with a wrong T fails too. qFatal ends the whole run, which lets callers use the
    // result without a null check.
    template<typename T> static T *control(InpuWindow *editor, const char *name)
    {
        T *found = editor->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The time fields are t1, t2, t3 for the start and T6, T7, T8 for the stop; object names are
    // case-sensitive, so the case of the letter must be kept.
    static QLineEdit *field(InpuWindow *editor, const char *name)
    {
        return control<QLineEdit>(editor, name);
    }
    static void setStart(InpuWindow *editor, const QStringList &hms);
    static void setStop(InpuWindow *editor, const QStringList &hms);
    static QStringList start(InpuWindow *editor);
    static QStringList stop(InpuWindow *editor);
    static QStringList gridRow(ViewWindow &view, int row);
};

// Works from the database outwards: plan, records, current plan, view, and last the editor through
// the view's own addRecord or editRecord. Adding ignores editRow; any other mode is taken as
// editing and needs a record in that grid row.
TestRecordEditor::Open TestRecordEditor::open(int mode, const QStringList &times, int editRow)
{
    Open opened;
    opened.fixture = std::make_unique<PlanFixture>();
    PlanFixture &fixture = *opened.fixture;
    fixture.day.database.addPlan(QStringLiteral("作息"));
    for (const QString &time : times)
        fixture.day.addRecord(QStringLiteral("作息"), time, QStringLiteral("bell1"),
                              PlanFixture::schoolDays());
    fixture.makeCurrent(QStringLiteral("作息"));
    opened.view = fixture.openView();
    if (mode == InpuWindow::Adding) {
        opened.view->addRecord();
    } else {
        opened.view->grid()->setCurrentCell(editRow, 0);
        opened.view->editRecord();
    }
    opened.editor = opened.view->editor();
    // Focus and key clicks need an active window. Failing to get one only warns, because tests
    // that just set texts and call save() do not depend on it; timeFields waits for the focus
    // itself and fails there.
    if (opened.editor) {
        opened.editor->activateWindow();
        if (!QTest::qWaitForWindowActive(opened.editor))
            qWarning("the editor did not become active");
    }
    return opened;
}

// Sets the texts directly, not by key presses, so values that typing would refuse, such as minute
// 75, can be put in. value() gives an empty string for a missing list entry, so a short list
// blanks the remaining fields.
void TestRecordEditor::setStart(InpuWindow *editor, const QStringList &hms)
{
    field(editor, "t1")->setText(hms.value(0));
    field(editor, "t2")->setText(hms.value(1));
    field(editor, "t3")->setText(hms.value(2));
}

// Call this after ticking Check8: the tick copies the start time into these fields and would
// overwrite what was set before.
void TestRecordEditor::setStop(InpuWindow *editor, const QStringList &hms)
{
    field(editor, "T6")->setText(hms.value(0));
    field(editor, "T7")->setText(hms.value(1));
    field(editor, "T8")->setText(hms.value(2));
}

// Returns the raw texts, so a comparison also covers leading zeros: "7" and "07" count as
// different.
QStringList TestRecordEditor::start(InpuWindow *editor)
{
    return {field(editor, "t1")->text(), field(editor, "t2")->text(), field(editor, "t3")->text()};
}

QStringList TestRecordEditor::stop(InpuWindow *editor)
{
    return {field(editor, "T6")->text(), field(editor, "T7")->text(), field(editor, "T8")->text()};
}

// Reads the columns 0 to 11: number, start time, sound, stop time, volume and the seven days from
// Monday to Sunday. The zone column, 12, is left out and checked separately in
// zonesAreTickedStoredAndShown.
QStringList TestRecordEditor::gridRow(ViewWindow &view, int row)
{
    QStringList cells;
    for (int column = 0; column < 12; ++column) {
        // A cell without an item reads as an empty string, so a missing stop time compares equal
        // whether the grid holds an empty item there or none.
        const QTableWidgetItem *item = view.grid()->item(row, column);
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

void TestRecordEditor::addingOpensWithDefaults()
{
    Open o = open(InpuWindow::Adding);
    QVERIFY(o.editor);
    QCOMPARE(o.editor->windowTitle(), QStringLiteral("新增记录"));
    QVERIFY(o.editor->isModal());
    QCOMPARE(start(o.editor), (QStringList{"7", "00", "00"}));
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), QStringLiteral("铃1"));
    // Ten bells at the indexes 0 to 9, then the two entries that open a picker. Other tests pass
    // these same indexes to chooseMusic(): 10 for a file, 11 for a folder.
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->count(), 12);
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->itemText(10), QStringLiteral("指定文件..."));
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->itemText(11), QStringLiteral("指定目录..."));
    QVERIFY(control<QRadioButton>(o.editor, "Option1")->isChecked());
    QCOMPARE(o.editor->getvol(), 100);
    // The custom volume field is only open to input with Option4; here Option1, the preset for
    // 100, is chosen.
    QVERIFY(!control<QLineEdit>(o.editor, "Text1")->isEnabled());
    // Check1 to Check7 run from Monday to Sunday, so day <= 5 expects the school days ticked and
    // the weekend clear.
    for (int day = 1; day <= 7; ++day)
        QCOMPARE(control<QCheckBox>(o.editor, qPrintable(QStringLiteral("Check%1").arg(day)))
                     ->isChecked(),
                 day <= 5);
    QVERIFY(!control<QCheckBox>(o.editor, "Check8")->isChecked());
    QVERIFY(control<QCheckBox>(o.editor, "Check8")->isEnabled());
    QVERIFY(!field(o.editor, "T6")->isEnabled());
    QCOMPARE(control<QLabel>(o.editor, "Label6")->text(), QStringLiteral("已增0条记录。"));
    QCOMPARE(control<QPushButton>(o.editor, "Command1")->text(), QStringLiteral("加入"));
    QCOMPARE(control<QPushButton>(o.editor, "Command2")->text(), QStringLiteral("取消"));
    QVERIFY(control<QComboBox>(o.editor, "Combb1")->toolTip().startsWith(QStringLiteral("文件：")));
}

// Covers how a stored volume picks its option: 100 is Option1, 80 is Option2, 60 is Option3, and
// another value such as 75 goes to Option4 with the number in the custom field. For a preset the
// custom field reads 100. Without a stop time the stop fields show 00, 00, 00.
void TestRecordEditor::editingFillsTheRow_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("stopTime");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QStringList>("startFields");
    QTest::addColumn<QStringList>("stopFields");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("custom");
    QTest::newRow("13:05:30") << "13:05:30"
                              << "13:06:00" << 80 << QStringList{"13", "05", "30"}
                              << QStringList{"13", "06", "00"} << "Option2"
                              << "100";
    QTest::newRow("7:00:00") << "7:00:00"
                             << "" << 100 << QStringList{"7", "00", "00"}
                             << QStringList{"00", "00", "00"} << "Option1"
                             << "100";
    QTest::newRow("volume 75") << "8:00:00"
                               << "" << 75 << QStringList{"8", "00", "00"}
                               << QStringList{"00", "00", "00"} << "Option4"
                               << "75";
    QTest::newRow("volume 60") << "8:00:00"
                               << "9:00:00" << 60 << QStringList{"8", "00", "00"}
                               << QStringList{"9", "00", "00"} << "Option3"
                               << "100";
}

// Opens a stored record and checks each control against the row. The plan holds this one record,
// so no grid row is chosen first. The fixture is declared before the view so that the view is
// destroyed first.
void TestRecordEditor::editingFillsTheRow()
{
    QFETCH(QString, time);
    QFETCH(QString, stopTime);
    QFETCH(int, volume);
    QFETCH(QStringList, startFields);
    QFETCH(QStringList, stopFields);
    QFETCH(QString, option);
    QFETCH(QString, custom);
    PlanFixture fixture;
    fixture.day.database.addPlan(QStringLiteral("作息"));
    // The days {1, 4} are numbers counted from Sunday as 1, unlike the check boxes, which start at
    // Monday: 1 is Sunday and lands on Check7, 4 is Wednesday and lands on Check3.
    fixture.day.addRecord(QStringLiteral("作息"), time, QStringLiteral("bell2"), {1, 4}, stopTime,
                          volume);
    auto view = fixture.openView();
    view->editRecord();
    InpuWindow *editor = view->editor();
    QVERIFY(editor);
    // The cast is needed because QCOMPARE wants both sides to be of the same type.
    QCOMPARE(view->editorMode(), qint16(2));
    QCOMPARE(editor->windowTitle(), QStringLiteral("编辑记录"));
    QCOMPARE(control<QPushButton>(editor, "Command1")->text(), QStringLiteral("确定"));
    QVERIFY(!control<QLabel>(editor, "Label6")->isVisible());
    QCOMPARE(start(editor), startFields);
    QCOMPARE(stop(editor), stopFields);
    // The stop-time box has no column of its own: a stored stop time ticks it and opens the stop
    // fields, an absent one leaves both off.
    QCOMPARE(control<QCheckBox>(editor, "Check8")->isChecked(), !stopTime.isEmpty());
    QCOMPARE(field(editor, "T6")->isEnabled(), !stopTime.isEmpty());
    QCOMPARE(control<QComboBox>(editor, "Combb1")->currentText(), QStringLiteral("铃2"));
    QVERIFY(control<QRadioButton>(editor, qPrintable(option))->isChecked());
    QCOMPARE(control<QLineEdit>(editor, "Text1")->text(), custom);
    QCOMPARE(editor->getvol(), volume);
    const QList<bool> days{false, false, true, false, false, false, true}; // Wed (xq4), Sun (xq1)
    for (int day = 1; day <= 7; ++day)
        QCOMPARE(
            control<QCheckBox>(editor, qPrintable(QStringLiteral("Check%1").arg(day)))->isChecked(),
            days.at(day - 1));
}

// (field, its time, a spin click or typed keys) -> the three fields after it.
void TestRecordEditor::timeFields_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("after");
    using L = QStringList;
    // The arrows carry and borrow across fields: 7:59:00 with one minute more is 8:00:00. Hours
    // are written without a leading zero, minutes and seconds with two digits.
    QTest::newRow("minute up carries") << "t2" << L{"7", "59", "00"} << "up" << L{"8", "00", "00"};
    // A borrow runs through all three fields and wraps at midnight: 0:00:00 less a second becomes
    // 23:59:59, and the next row takes the way back.
    QTest::newRow("second down borrows twice")
        << "t3" << L{"0", "00", "00"} << "down" << L{"23", "59", "59"};
    QTest::newRow("second up carries twice")
        << "t3" << L{"23", "59", "59"} << "up" << L{"0", "00", "00"};
    QTest::newRow("hour up wraps") << "t1" << L{"23", "10", "00"} << "up" << L{"0", "10", "00"};
    QTest::newRow("hour down wraps") << "t1" << L{"0", "10", "00"} << "down" << L{"23", "10", "00"};
    QTest::newRow("hour 24 down") << "t1" << L{"24", "10", "00"} << "down" << L{"23", "10", "00"};
    QTest::newRow("hour up drops zero")
        << "t1" << L{"07", "10", "00"} << "up" << L{"8", "10", "00"};
    // An out-of-range minute behaves differently by route. Stepping the minute field itself from
    // 75 gives 01 and leaves the hour at 7, while a carry from the seconds into 75 gives 00 and
    // moves the hour on to 8, as the next row shows.
    QTest::newRow("minute above 59 up") << "t2" << L{"7", "75", "00"} << "up" << L{"7", "01", "00"};
    QTest::newRow("carry into a minute above 59")
        << "t3" << L{"7", "75", "59"} << "up" << L{"8", "00", "00"};
    // Only the stepped field is rewritten: 8 becomes 09, while the hour 07 and the minute 5 keep
    // the form they were typed in because nothing is carried into them.
    QTest::newRow("second up leaves the rest")
        << "t3" << L{"07", "5", "8"} << "up" << L{"07", "5", "09"};
    // Empty fields count as zero. An empty hour steps up to 1; in the next row the empty second
    // and minute both borrow, so 8 with two blanks goes down to 7:59:59.
    QTest::newRow("empty hour up") << "t1" << L{"", "00", "00"} << "up" << L{"1", "00", "00"};
    QTest::newRow("empty second down") << "t3" << L{"8", "", ""} << "down" << L{"7", "59", "59"};
    QTest::newRow("stop second up") << "T8" << L{"8", "30", "59"} << "up" << L{"8", "31", "00"};
    QTest::newRow("stop minute down") << "T7" << L{"8", "00", "10"} << "down" << L{"7", "59", "10"};
    // A key is refused when the number it would make is out of range: 7 then 3 would be hour 73,
    // so the field stays at 7, while 2 then 3 gives 23. For minutes 60 stops at 6 and 59 passes.
    QTest::newRow("hour 7 then 3") << "t1" << L{"", "00", "00"} << "keys 73" << L{"7", "00", "00"};
    QTest::newRow("hour 2 then 3") << "t1" << L{"", "00", "00"} << "keys 23" << L{"23", "00", "00"};
    QTest::newRow("minute 6 then 0") << "t2" << L{"7", "", "00"} << "keys 60" << L{"7", "6", "00"};
    QTest::newRow("minute 5 then 9") << "t2" << L{"7", "", "00"} << "keys 59" << L{"7", "59", "00"};
    QTest::newRow("letters refused")
        << "t3" << L{"7", "00", ""} << "keys a:1x" << L{"7", "00", "1"};
    QTest::newRow("third digit refused")
        << "T6" << L{"", "00", "00"} << "keys 123" << L{"12", "00", "00"};
    // The backspace really has to shorten the text: if the 1 stayed, the 7 would make 17 instead
    // of 7.
    QTest::newRow("backspace") << "t1" << L{"", "00", "00"} << "keys 1\b7" << L{"7", "00", "00"};
}

// Runs one row: fills the three fields, focuses one of them, then either types the keys or clicks
// a spin arrow, and compares all three fields so that changes to the neighbours show up as well.
void TestRecordEditor::timeFields()
{
    QFETCH(QString, fieldName);
    QFETCH(QStringList, before);
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    Open o = open(InpuWindow::Adding);
    const bool stopField = fieldName.startsWith(QLatin1Char('T'));
    // Ticking comes first for two reasons: it copies the start time over the stop fields, and a
    // field that is still disabled cannot take the focus awaited below.
    if (stopField) {
        control<QCheckBox>(o.editor, "Check8")->click();
        setStop(o.editor, before);
    } else {
        setStart(o.editor, before);
    }
    QLineEdit *edit = field(o.editor, qPrintable(fieldName));
    // One spin bar serves all three fields of a time, and the focus set here is what tells it
    // which one to step. Without it the rows for hour, minute and second could not be told apart.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    if (action.startsWith(QLatin1String("keys "))) {
        // A selection left by gaining the focus would be replaced by the first key. Dropping it
        // and moving the cursor to the end makes the keys append, as the rows expect.
        edit->deselect();
        edit->setCursorPosition(int(edit->text().size()));
        // mid(5) cuts off the prefix "keys " including its space, so "keys 73" sends 7 and then 3.
        for (QChar key : action.mid(5)) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClick(edit, key.toLatin1());
        }
    } else {
        // On a vertical scroll bar the upper arrow subtracts a step, so "up", which raises the
        // time, is SliderSingleStepSub.
        auto *spin = control<QScrollBar>(o.editor, stopField ? "VS2" : "vs1");
        spin->triggerAction(action == QLatin1String("up") ? QAbstractSlider::SliderSingleStepSub
                                                          : QAbstractSlider::SliderSingleStepAdd);
        // The bar reads 2 after a click in either direction: it reports a direction and does not
        // count the clicks.
        QCOMPARE(spin->value(), 2);
    }
    QCOMPARE(stopField ? stop(o.editor) : start(o.editor), after);
}

// Ticking opens the stop fields and starts them at the start time, here 8:30:00. Unticking closes
// them but keeps what was entered, so the 8:31:00 set in between is still there at the end.
void TestRecordEditor::stopTimeTick()
{
    Open o = open(InpuWindow::Adding);
    setStart(o.editor, {"8", "30", "00"});
    auto *tick = control<QCheckBox>(o.editor, "Check8");
    QCOMPARE(tick->toolTip(), QStringLiteral("选择是否需要停止时间"));
    tick->click();
    QCOMPARE(stop(o.editor), (QStringList{"8", "30", "00"}));
    for (const char *name : {"T6", "T7", "T8", "VS2"})
        QVERIFY(o.editor->findChild<QWidget *>(QLatin1String(name))->isEnabled());
    setStop(o.editor, {"8", "31", "00"});
    tick->click();
    for (const char *name : {"T6", "T7", "T8", "VS2"})
        QVERIFY(!o.editor->findChild<QWidget *>(QLatin1String(name))->isEnabled());
    QCOMPARE(stop(o.editor), (QStringList{"8", "31", "00"}));
}

// One save's inputs -> its message; a refused save stores nothing and leaves
// the grid and the editor as they were. "" is accepted.
void TestRecordEditor::validation_data()
{
    QTest::addColumn<QStringList>("startFields");
    QTest::addColumn<QStringList>("stopFields"); // empty: no stop time
    QTest::addColumn<QString>("music");          // {song}, {missing}, {path88}, {path89}, {exe}
    QTest::addColumn<QString>("custom");         // "-": a preset option
    QTest::addColumn<QString>("message");
    using L = QStringList;
    const QString range = QStringLiteral("音量范围为0-100！");
    const QString blank = QStringLiteral("数据有空");
    const QString badStart = QStringLiteral("播放时间不正确!");
    const QString badStop = QStringLiteral("停止时间不正确!");
    const QString order = QStringLiteral("结束时间应该晚于播放时间!");
    const QString tooLong =
        QStringLiteral("对不起，您指定的文件路径太长了，请将文件复制到相对简单的路径再试。");
    QTest::newRow("accepted") << L{"8", "00", "00"} << L{} << "铃2"
                              << "-"
                              << "";
    QTest::newRow("custom 101") << L{"8", "00", "00"} << L{} << "铃2"
                                << "101" << range;
    // An empty custom volume is refused like one that is too large, while 0 in the next row is a
    // valid volume.
    QTest::newRow("custom empty") << L{"8", "00", "00"} << L{} << "铃2"
                                  << "" << range;
    QTest::newRow("custom 0") << L{"8", "00", "00"} << L{} << "铃2"
                              << "0"
                              << "";
    QTest::newRow("volume before blanks") << L{"", "00", "00"} << L{} << ""
                                          << "999" << range;
    QTest::newRow("hour empty") << L{"", "00", "00"} << L{} << "铃2"
                                << "-" << blank;
    QTest::newRow("second empty") << L{"8", "00", ""} << L{} << "铃2"
                                  << "-" << blank;
    QTest::newRow("music empty") << L{"8", "00", "00"} << L{} << ""
                                 << "-" << blank;
    QTest::newRow("music blank") << L{"8", "00", "00"} << L{} << "   "
                                 << "-" << blank;
    QTest::newRow("hour 24") << L{"24", "00", "00"} << L{} << "铃2"
                             << "-" << badStart;
    QTest::newRow("minute 60") << L{"8", "60", "00"} << L{} << "铃2"
                               << "-" << badStart;
    QTest::newRow("second 60") << L{"8", "00", "60"} << L{} << "铃2"
                               << "-" << badStart;
    QTest::newRow("bad start before missing file") << L{"8", "99", "00"} << L{} << "{missing}"
                                                   << "-" << badStart;
    QTest::newRow("stop hour 24") << L{"8", "00", "00"} << L{"24", "00", "00"} << "铃2"
                                  << "-" << badStop;
    QTest::newRow("stop second 60") << L{"8", "00", "00"} << L{"8", "00", "60"} << "铃2"
                                    << "-" << badStop;
    QTest::newRow("stop field empty") << L{"8", "00", "00"} << L{"8", "", "10"} << "铃2"
                                      << "-" << blank;
    // The stop must be strictly later than the start: 8:00:00 against 8:00:00 is refused, and
    // 8:00:01 further down is the earliest stop accepted.
    QTest::newRow("stop at the start") << L{"8", "00", "00"} << L{"8", "00", "00"} << "铃2"
                                       << "-" << order;
    QTest::newRow("stop before the start") << L{"8", "00", "00"} << L{"7", "59", "59"} << "铃2"
                                           << "-" << order;
    QTest::newRow("stop a second later") << L{"8", "00", "00"} << L{"8", "00", "01"} << "铃2"
                                         << "-"
                                         << "";
    QTest::newRow("missing file") << L{"8", "00", "00"} << L{} << "{missing}"
                                  << "-"
                                  << "你指定的文件或文件夹:{missing}不存在，请重新指定！";
    QTest::newRow("sound file") << L{"8", "00", "00"} << L{} << "{song}"
                                << "-"
                                << "";
    // Only the program part must exist as a file; the arguments behind it do not make the path
    // count as missing.
    QTest::newRow("program with arguments") << L{"8", "00", "00"} << L{} << "{exe}  /quiet"
                                            << "-"
                                            << "";
    // The limit lies between these two rows: a path of 88 characters is stored, one of 89 is
    // refused although its file exists.
    QTest::newRow("88 characters") << L{"8", "00", "00"} << L{} << "{path88}"
                                   << "-"
                                   << "";
    QTest::newRow("89 characters") << L{"8", "00", "00"} << L{} << "{path89}"
                                   << "-" << tooLong;
}

// Starts with one record at 7:00:00, so a refusal can be told from an empty plan and an accepted
// save must bring both the store and the grid to two. The rows use other start times, so the
// duplicate check does not interfere.
void TestRecordEditor::validation()
{
    QFETCH(QStringList, startFields);
    QFETCH(QStringList, stopFields);
    QFETCH(QString, music);
    QFETCH(QString, custom);
    QFETCH(QString, message);
    Open o = open(InpuWindow::Adding, {"7:00:00"});
    PlanFixture &fixture = *o.fixture;
    const QString root = fixture.day.tree.root() + QLatin1Char('/');
    // Builds a sound file whose full path has the given length. The 6 stands for "m/" and ".wav":
    // with a root of 40 characters, its slash included, 88 leaves 42 letters, and 40 + 2 + 42 + 4
    // is 88 again.
    const auto pathOf = [&](int length) {
        const QString name =
            QStringLiteral("m/") + QString(length - root.size() - 6, QLatin1Char('a'));
        return fixture.day.soundFile(name + QStringLiteral(".wav"));
    };
    const QList<QPair<QString, QString>> placeholders{
        {"{song}", fixture.day.soundFile(QStringLiteral("music/课间.wav"))},
        {"{missing}", root + QStringLiteral("music/没有.wav")},
        {"{exe}", fixture.day.soundFile(QStringLiteral("tools/ring.exe"))},
        {"{path88}", pathOf(88)},
        {"{path89}", pathOf(89)}};
    // The message is expanded along with the input because the missing-file text quotes the path.
    // All the files are created for each row, whether the row uses them or not.
    for (const auto &[from, to] : placeholders) {
        music.replace(from, to);
        message.replace(from, to);
    }
    // Guards the two length rows. A root of more than 82 characters leaves no room for padding,
    // the path would come out longer than asked, and the rows would no longer test the limit.
    QCOMPARE(pathOf(88).size(), 88);

    setStart(o.editor, startFields);
    if (!stopFields.isEmpty()) {
        control<QCheckBox>(o.editor, "Check8")->click();
        setStop(o.editor, stopFields);
    }
    // Puts the text in as typed input, without choosing an entry of the list, so no picker opens.
    control<QComboBox>(o.editor, "Combb1")->setEditText(music);
    // "-" marks a preset because the empty string is itself a case: a custom volume left blank.
    if (custom != QLatin1String("-")) {
        control<QRadioButton>(o.editor, "Option4")->click();
        control<QLineEdit>(o.editor, "Text1")->setText(custom);
    }
    const QStringList before = fixture.storedTimes(QStringLiteral("作息"));
    control<QPushButton>(o.editor, "Command1")->click();

    if (message.isEmpty()) {
        QCOMPARE(fixture.messages(), QStringList());
        QCOMPARE(fixture.storedTimes(QStringLiteral("作息")).size(), before.size() + 1);
        QCOMPARE(o.view->grid()->rowCount(), 2);
        return;
    }
    QCOMPARE(fixture.messages(), QStringList{message});
    // These refusals have no window title; the refusal of a duplicate time, in contrast, carries
    // 警告！.
    QCOMPARE(fixture.day.prompter.shown.first().title, QString());
    QCOMPARE(fixture.storedTimes(QStringLiteral("作息")), before);
    QCOMPARE(o.view->grid()->rowCount(), 1);
    QVERIFY(o.editor->isVisible());
    QCOMPARE(start(o.editor), startFields); // everything as typed
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), music);
}

// Covers the conversion from typed to stored form: the hour loses its leading zero, minutes and
// seconds get two digits (7, 5, 0 becomes 7:05:00), spaces around a bell name are dropped and 铃10
// is stored as bell10.
void TestRecordEditor::storedForms_data()
{
    QTest::addColumn<QStringList>("startFields");
    QTest::addColumn<QString>("music");
    QTest::addColumn<QString>("playtime");
    QTest::addColumn<QString>("playname"); // {exe} stands for the program's path
    QTest::newRow("7 5 0") << QStringList{"7", "5", "0"} << "铃3"
                           << "7:05:00"
                           << "bell3";
    QTest::newRow("07 05 00") << QStringList{"07", "05", "00"} << " 铃10 "
                              << "7:05:00"
                              << "bell10";
    QTest::newRow("12 00 00") << QStringList{"12", "00", "00"} << "铃1"
                              << "12:00:00"
                              << "bell1";
    QTest::newRow("0 00 00") << QStringList{"0", "00", "00"} << "铃1"
                             << "0:00:00"
                             << "bell1";
    // The two spaces before the argument are stored as one.
    QTest::newRow("program") << QStringList{"9", "00", "00"} << "{exe}  /quiet"
                             << "9:00:00"
                             << "{exe} /quiet";
}

// Saves into an empty plan, then compares the stored record with its grid row. The two differ on
// purpose: the database holds bell3 or the tidied command, the grid shows the text as typed,
// trimmed only at its ends.
void TestRecordEditor::storedForms()
{
    QFETCH(QStringList, startFields);
    QFETCH(QString, music);
    QFETCH(QString, playtime);
    QFETCH(QString, playname);
    Open o = open(InpuWindow::Adding);
    const QString exe = o.fixture->day.soundFile(QStringLiteral("tools/ring.exe"));
    music.replace(QLatin1String("{exe}"), exe);
    playname.replace(QLatin1String("{exe}"), exe);
    setStart(o.editor, startFields);
    control<QComboBox>(o.editor, "Combb1")->setEditText(music);
    o.editor->save();
    const QList<ScheduleRecord> records =
        o.fixture->day.database.planRecords(QStringLiteral("作息"));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().playtime, playtime);
    QCOMPARE(records.first().playname, playname);
    QCOMPARE(gridRow(*o.view, 0).at(1), playtime);
    QCOMPARE(gridRow(*o.view, 0).at(2), music.trimmed());
}

// Adds two records without closing the dialog. The existing record at 9:00:00 is later than both,
// which shows the two orders apart: the database returns records by time, while the grid appends
// new ones at the end.
void TestRecordEditor::addsRecordsInARow()
{
    Open o = open(InpuWindow::Adding, {"9:00:00"});
    InpuWindow *editor = o.editor;
    control<QComboBox>(editor, "Combb1")->setCurrentIndex(2);
    // setCurrentIndex() does not emit the activated signal that a user's pick would, so the test
    // calls chooseMusic() itself with the same index.
    editor->chooseMusic(2);
    setStart(editor, {"8", "00", "00"});
    control<QCheckBox>(editor, "Check8")->click();
    setStop(editor, {"8", "00", "40"});
    control<QRadioButton>(editor, "Option3")->click();
    // Adds Sunday to the five school days ticked by default.
    control<QCheckBox>(editor, "Check7")->click();
    control<QPushButton>(editor, "Command1")->click();

    const QList<ScheduleRecord> records =
        o.fixture->day.database.planRecords(QStringLiteral("作息"));
    QCOMPARE(records.size(), 2);
    // First by time, though added last: 8:00:00 comes before 9:00:00.
    const ScheduleRecord &added = records.first();
    QCOMPARE(added.playtime, QStringLiteral("8:00:00"));
    QCOMPARE(added.playname, QStringLiteral("bell3"));
    // value_or() turns a missing stop time into a plain mismatch; reading an empty optional
    // directly would be undefined.
    QCOMPARE(added.endtime.value_or(QString()), QStringLiteral("8:00:40"));
    QCOMPARE(added.volu, 60);
    // Stored days start at Sunday, so the 否 at the end is Saturday. The grid row below starts at
    // Monday and therefore has its 否 last but one.
    QCOMPARE(added.xq, (std::array<QString, 7>{"是", "是", "是", "是", "是", "是", "否"}));
    QCOMPARE(added.plan, QStringLiteral("作息"));
    // Appended at the end of the grid with the bell's name, the next number and current.
    QCOMPARE(gridRow(*o.view, 1), (QStringList{"2", "8:00:00", "铃3", "8:00:40", "60", "是", "是",
                                               "是", "是", "是", "否", "是"}));
    QCOMPARE(o.view->grid()->currentRow(), 1);
    QCOMPARE(control<QLabel>(editor, "Label6")->text(), QStringLiteral("已增1条记录。"));
    QVERIFY(editor->isVisible());
    // The next record starts without a stop time; the rest stays.
    QVERIFY(!control<QCheckBox>(editor, "Check8")->isChecked());
    QVERIFY(!field(editor, "T6")->isEnabled());
    QCOMPARE(start(editor), (QStringList{"8", "00", "00"}));
    QVERIFY(control<QRadioButton>(editor, "Option3")->isChecked());

    // Changes the minute alone and relies on the hour and second kept from the first save, which
    // gives 8:10:00.
    field(editor, "t2")->setText(QStringLiteral("10"));
    editor->save();
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")),
             (QStringList{"8:00:00", "8:10:00", "9:00:00"}));
    QVERIFY(!o.fixture->day.database.planRecords(QStringLiteral("作息")).at(1).endtime);
    QCOMPARE(control<QLabel>(editor, "Label6")->text(), QStringLiteral("已增2条记录。"));
    QCOMPARE(o.view->grid()->rowCount(), 3);
}

// Saves the untouched defaults, whose 7:00:00 collides with the stored record. Neither the grid
// nor the counter may move. The second half shows that the check looks at one plan only.
void TestRecordEditor::duplicateTimeIsRefused()
{
    Open o = open(InpuWindow::Adding, {"7:00:00"});
    o.editor->save(); // 7:00:00 again
    QCOMPARE(o.fixture->messages(),
             QStringList{QStringLiteral("这个时间已经有铃声了，请改时！！")});
    QCOMPARE(o.fixture->day.prompter.shown.first().title, QStringLiteral("警告！"));
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")), QStringList{"7:00:00"});
    QCOMPARE(o.view->grid()->rowCount(), 1);
    QCOMPARE(control<QLabel>(o.editor, "Label6")->text(), QStringLiteral("已增0条记录。"));

    // The same time in another plan is accepted.
    o.fixture->day.database.addPlan(QStringLiteral("考试"));
    // 考试 went straight into the database after this view was opened, so a new view is opened to
    // have the plan in its list.
    o.view->close();
    auto view = o.fixture->openView();
    view->findChild<QListWidget *>()->setCurrentRow(1);
    QCOMPARE(view->selectedPlan(), QStringLiteral("考试"));
    view->addRecord();
    QVERIFY(view->editor());
    view->editor()->save();
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("考试")), QStringList{"7:00:00"});
}

// Fills the plan to one below the limit, adds the 88th record through the editor and has the 89th
// refused.
void TestRecordEditor::eightyEightRecordsAtMost()
{
    QStringList times;
    // Makes 87 different times a minute apart, from 8:00:00 to 9:26:00: for i = 86 the hour is 8 +
    // 1 and the minute 26. They stay clear of the 20:00:00 and 20:01:00 added later, so only the
    // limit can refuse a save.
    for (int i = 0; i < 87; ++i)
        times.append(
            QStringLiteral("%1:%2:00").arg(8 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0')));
    Open o = open(InpuWindow::Adding, times);
    QCOMPARE(o.view->grid()->rowCount(), 87);
    setStart(o.editor, {"20", "00", "00"});
    o.editor->save();
    QCOMPARE(o.fixture->messages(), QStringList());
    QCOMPARE(o.view->grid()->rowCount(), 88);
    setStart(o.editor, {"20", "01", "00"});
    o.editor->save();
    QCOMPARE(o.fixture->messages(), QStringList{QStringLiteral("记录数不能超过88个")});
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")).size(), 88);
}

// Edits two of three records, first without and then with a change of the start time. Unlike
// adding, a successful edit closes the editor.
void TestRecordEditor::editsARecord()
{
    Open o = open(InpuWindow::Editing, {"7:00:00", "8:00:00", "9:00:00"}, 1);
    // Becomes null when the editor is deleted. That may take a turn of the event loop, which is
    // why QTRY_VERIFY waits for it.
    QPointer<InpuWindow> editor = o.editor;
    // Same start time: no duplicate test; the row is rewritten in place.
    control<QRadioButton>(editor, "Option2")->click();
    control<QCheckBox>(editor, "Check6")->click();
    control<QPushButton>(editor, "Command1")->click();
    QTRY_VERIFY(!editor);
    QCOMPARE(o.fixture->messages(), QStringList());
    const ScheduleRecord edited = o.fixture->day.database.planRecords(QStringLiteral("作息")).at(1);
    QCOMPARE(edited.volu, 80);
    // Index 6 of the stored days is Saturday, the day Check6 stands for.
    QCOMPARE(edited.xq.at(6), QStringLiteral("是"));
    QCOMPARE(gridRow(*o.view, 1), (QStringList{"2", "8:00:00", "铃1", "", "80", "是", "是", "是",
                                               "是", "是", "是", "否"}));

    // A new time: stored, and the row keeps its place until the next refill.
    o.view->grid()->setCurrentCell(0, 0);
    o.view->editRecord();
    editor = o.view->editor();
    setStart(editor, {"10", "00", "00"});
    editor->save();
    QTRY_VERIFY(!editor);
    // Sorted as times, not as text, where 10:00:00 would come before 8:00:00. The grid still has
    // the changed record in row 0.
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")),
             (QStringList{"8:00:00", "9:00:00", "10:00:00"}));
    QCOMPARE(gridRow(*o.view, 0).at(1), QStringLiteral("10:00:00"));
}

// Two ways an edit can fail, both leaving the editor open: the new time belongs to another record,
// or the record being edited no longer exists. The wording for a taken time differs from the one
// used when adding.
void TestRecordEditor::editRefusals()
{
    Open o = open(InpuWindow::Editing, {"7:00:00", "8:00:00"}, 0);
    setStart(o.editor, {"8", "00", "00"});
    o.editor->save();
    QCOMPARE(o.fixture->messages(), QStringList{QStringLiteral("此时间已有铃声！！！")});
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")), (QStringList{"7:00:00", "8:00:00"}));
    QVERIFY(o.editor->isVisible());

    // The record went away meanwhile.
    o.fixture->day.database.deleteRecord(QStringLiteral("作息"), QStringLiteral("7:00:00"),
                                         QStringLiteral("bell1"));
    // Uses a free time, so the duplicate check passes and the save gets as far as looking for the
    // deleted record.
    setStart(o.editor, {"7", "30", "00"});
    o.editor->save();
    QCOMPARE(o.fixture->messages().last(),
             QStringLiteral("出现未知错误，请与作者联系。错误代码：121"));
    QCOMPARE(o.fixture->storedTimes(QStringLiteral("作息")), QStringList{"8:00:00"});
    QVERIFY(o.editor->isVisible());
}

void TestRecordEditor::editingATwinRewritesThatRow()
{
    PlanFixture fixture;
    const QString plan = QStringLiteral("作息");
    fixture.day.database.addPlan(plan);
    fixture.day.addRecord(plan, QStringLiteral("7:00:00"), QStringLiteral("bell1"),
                          PlanFixture::schoolDays());
    // Another tool left a twin: the same time and target, another volume.
    QVERIFY(SqliteFile::exec(
        fixture.day.database.path(),
        {"INSERT INTO list SELECT * FROM list",
         "UPDATE list SET volu = 80 WHERE rowid = (SELECT max(rowid) FROM list)"}));
    auto view = fixture.openView();
    // Row 1 is the twin with volume 80. Time and target are the same in both rows, so the editor
    // has to know the very row it was opened on to rewrite the right one.
    view->grid()->setCurrentCell(1, 0);
    view->editRecord();
    QPointer<InpuWindow> editor = view->editor();
    QVERIFY(editor);
    setStart(editor, {"7", "30", "00"});
    editor->save();
    QTRY_VERIFY(!editor);
    const QList<ScheduleRecord> stored = fixture.day.database.planRecords(plan);
    QCOMPARE(stored.size(), 2);
    // The volumes tell which row moved: 100 is still at 7:00:00 and 80 went to 7:30:00. Had the
    // first row been rewritten, they would be the other way round.
    QCOMPARE(stored.at(0).playtime, QStringLiteral("7:00:00"));
    QCOMPARE(stored.at(0).volu, 100);
    QCOMPARE(stored.at(1).playtime, QStringLiteral("7:30:00"));
    QCOMPARE(stored.at(1).volu, 80);
    QCOMPARE(gridRow(*view, 0).at(1), QStringLiteral("7:00:00"));
    QCOMPARE(gridRow(*view, 1).at(1), QStringLiteral("7:30:00"));
}

// A program has no volume and no stop time; a bell afterwards brings back
// the volume chosen before.
void TestRecordEditor::programSwitchesTheSoundOff()
{
    Open o = open(InpuWindow::Adding);
    InpuWindow *editor = o.editor;
    const QString exe = o.fixture->day.soundFile(QStringLiteral("tools/ring.exe"));
    control<QRadioButton>(editor, "Option2")->click();
    // The queue holds the answer of the file picker that entry 10 opens, so it must be filled
    // before chooseMusic() is called.
    o.fixture->day.prompter.files.enqueue(exe);
    editor->chooseMusic(10);
    QCOMPARE(control<QComboBox>(editor, "Combb1")->currentText(), exe);
    QCOMPARE(control<QComboBox>(editor, "Combb1")->toolTip(),
             QStringLiteral("文件：") + exe + QStringLiteral("    曲长：无"));
    // getvol() gives the volume that will be stored, 0 for a program, while keepvol() still holds
    // the 80 chosen with Option2, which is what comes back with the bell below.
    QCOMPARE(editor->getvol(), 0);
    QCOMPARE(editor->keepvol(), 80);
    for (const char *name : {"Option1", "Option2", "Option3", "Option4"}) {
        QVERIFY(!control<QRadioButton>(editor, name)->isChecked());
        QVERIFY(!control<QRadioButton>(editor, name)->isEnabled());
    }
    QVERIFY(!control<QCheckBox>(editor, "Check8")->isEnabled());
    editor->save();
    const ScheduleRecord stored =
        o.fixture->day.database.planRecords(QStringLiteral("作息")).first();
    QCOMPARE(stored.volu, 0);
    QVERIFY(!stored.endtime);

    editor->chooseMusic(0);
    QVERIFY(control<QRadioButton>(editor, "Option2")->isChecked());
    QVERIFY(control<QCheckBox>(editor, "Check8")->isEnabled());
    QCOMPARE(editor->getvol(), 80);
}

// A chosen folder is written with a slash at its end, both in the field and in the database.
void TestRecordEditor::folderChoice()
{
    Open o = open(InpuWindow::Adding);
    const QString folder = o.fixture->day.tree.folder(QStringLiteral("music/课间"));
    o.fixture->day.prompter.folders.enqueue(folder);
    o.editor->chooseMusic(11);
    QCOMPARE(o.fixture->day.prompter.shown.last().kind, QStringLiteral("browseFolder"));
    QCOMPARE(o.fixture->day.prompter.shown.last().title, QStringLiteral("选择目录..."));
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), folder + QLatin1Char('/'));
    QVERIFY(
        control<QComboBox>(o.editor, "Combb1")->toolTip().startsWith(QStringLiteral("文件夹：")));
    o.editor->save();
    QCOMPARE(o.fixture->day.database.planRecords(QStringLiteral("作息")).first().playname,
             folder + QLatin1Char('/'));

    // Cancelled: the field keeps what it held. Both pickers open where one
    // was used last.
    o.editor->chooseMusic(11);
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), folder + QLatin1Char('/'));
    QCOMPARE(o.fixture->day.prompter.shown.last().initialFolder, folder);
    o.editor->chooseMusic(10); // the file picker, cancelled, empties it
    QCOMPARE(o.fixture->day.prompter.shown.last().initialFolder, folder);
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), QString());
    // The list also holds the pickers opened so far; emptying it leaves only what this save shows.
    o.fixture->day.prompter.shown.clear();
    // The start time is still the 7:00:00 already stored, yet the message is about blank fields:
    // these are checked before the duplicate time.
    o.editor->save();
    QCOMPARE(o.fixture->messages(), QStringList{QStringLiteral("数据有空")});
}

// The file dialog is shared with the rest of the program, so the editor sets its own filter,
// programs included, while it is open and puts the play filter back on closing. Filters are pairs
// of description and patterns separated by bars.
void TestRecordEditor::sharedFileDialogFilter()
{
    Open o = open(InpuWindow::Adding);
    QCOMPARE(o.fixture->fileDialog.filter, InpuWindow::editorFilter());
    QVERIFY(o.fixture->fileDialog.filter.endsWith(
        QStringLiteral("|可执行文件(*.exe;*.com;*.bat)|*.exe;*.com;*.bat")));
    o.editor->chooseMusic(10); // cancelled
    QCOMPARE(o.fixture->day.prompter.shown.last().kind, QStringLiteral("openFile"));
    QCOMPARE(o.fixture->day.prompter.shown.last().filter, InpuWindow::editorFilter());
    QCOMPARE(control<QComboBox>(o.editor, "Combb1")->currentText(), QString());
    control<QPushButton>(o.editor, "Command2")->click();
    QCOMPARE(o.fixture->fileDialog.filter, InpuWindow::playFilter());
}

// Follows the running schedule while records are added: a save takes effect at once, closing the
// editor neither loses nor doubles an entry, and a paused scheduler stays paused.
void TestRecordEditor::savingAndClosingRebuildTodayOfTheCurrentPlan()
{
    Open o = open(InpuWindow::Adding, {"23:00:00"});
    BellScheduler &scheduler = o.fixture->day.scheduler();
    QCOMPARE(scheduler.schedule().Count, 1);
    setStart(o.editor, {"6", "00", "05"});
    o.editor->save();
    QCOMPARE(scheduler.schedule().Count, 2); // rings today, the editor still open
    // The new record is earlier than the one at 23:00:00 and so becomes the next to ring.
    QCOMPARE(scheduler.schedule().CurrentStartTime, QStringLiteral("6:00:05"));
    QCOMPARE(o.fixture->day.logCount(QStringLiteral(
                 "：计划管理：计划“作息”增加记录 6:00:05 bell1 音量100 星期一二三四五\r\n")),
             1);
    o.editor->reject();
    QCOMPARE(scheduler.schedule().Count, 2);
    // Moves the clock five seconds past the new record. Exactly one play shows that the rebuild on
    // closing did not make the bell ring twice.
    o.fixture->day.virtualClock.advanceTo(SchedulerFixture::at(QDate(2026, 12, 14), "6:00:10"));
    QCOMPARE(o.fixture->day.plays.size(), 1);

    // Paused: the day is not rebuilt (that would end the pause).
    scheduler.pauseresume();
    QVERIFY(!scheduler.isRunning());
    o.view->addRecord();
    // Each call asks the view for its editor again, because o.editor belongs to the dialog closed
    // above.
    setStart(o.view->editor(), {"7", "00", "00"});
    o.view->editor()->save();
    o.view->editor()->reject();
    QVERIFY(!scheduler.isRunning());
    QCOMPARE(scheduler.status()->stateText(), QStringLiteral("已停止"));
}

// 试听 plays a bell's file even when the bell may not ring in plans; 停止 stops it.
void TestRecordEditor::listensToABell()
{
    Open o = open(InpuWindow::Adding);
    const QString bell = o.fixture->day.soundFile(QStringLiteral("bells/4.wav"));
    // The last argument, false, is what bars the bell from ringing in plans. The bell is set after
    // the editor opened, so its file has to be looked up when the button is clicked.
    o.fixture->day.setBell(4, QStringLiteral("铃4"), bell, false);
    control<QComboBox>(o.editor, "Combb1")->setEditText(QStringLiteral("铃4"));
    control<QRadioButton>(o.editor, "Option3")->click();
    FakeMediaPlayer &player = o.fixture->day.player;
    // Drops calls made before the click, so that the checks below see only what the button caused.
    player.calls.clear();
    control<QPushButton>(o.editor, "Command3")->click();
    QVERIFY2(player.calls.contains(QStringLiteral("setFile(%1)").arg(bell)),
             qPrintable(player.calls.join(',')));
    // Option3 is volume 60, which reaches the player as -1620 on the player's own scale.
    QVERIFY(player.calls.contains(QStringLiteral("setVolume(-1620)")));
    QCOMPARE(player.playState(), int(MediaPlayer::Playing));
    control<QPushButton>(o.editor, "Command4")->click();
    QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
}

// A school with zones: the editor ticks a record's zones (all for a record of
// every zone), stores them, refuses a record of none, and the grid's last
// column shows them.
void TestRecordEditor::zonesAreTickedStoredAndShown()
{
    PlanFixture fixture;
    // Written before the view is opened, so that the grid gets its zone column and the editor its
    // boxes. The boxes follow the order of the table: zone1 is A, zone2 is B, zone3 is C.
    ZoneTable({{"A", ""}, {"B", "sink_b"}, {"C", "sink_c"}}).write(fixture.day.settings);
    const QString plan = QStringLiteral("作息");
    fixture.day.database.addPlan(plan);
    ScheduleRecord onlyB;
    onlyB.plan = plan;
    onlyB.playtime = QStringLiteral("9:00:00");
    onlyB.playname = QStringLiteral("bell1");
    onlyB.zones = QStringLiteral("B");
    QCOMPARE(fixture.day.database.addRecord(onlyB), Database::Result::Done);
    fixture.makeCurrent(plan);
    const auto view = fixture.openView();
    QCOMPARE(view->grid()->horizontalHeaderItem(12)->text(), QStringLiteral("区域"));
    QCOMPARE(view->grid()->item(0, 12)->text(), QStringLiteral("B"));

    view->grid()->setCurrentCell(0, 0);
    view->editRecord();
    QPointer<InpuWindow> editor = view->editor();
    QVERIFY(!control<QCheckBox>(editor, "zone1")->isChecked());
    QVERIFY(control<QCheckBox>(editor, "zone2")->isChecked());
    QVERIFY(!control<QCheckBox>(editor, "zone3")->isChecked());
    control<QCheckBox>(editor, "zone1")->click();
    editor->save();
    QTRY_VERIFY(!editor);
    // Zones are stored by name with a bar between them; the grid shows the same list separated by
    // 、.
    QCOMPARE(fixture.day.database.planRecords(plan).at(0).zones, QStringLiteral("A|B"));
    QCOMPARE(view->grid()->item(0, 12)->text(), QStringLiteral("A、B"));

    view->addRecord();
    editor = view->editor();
    // A new record starts with all zones ticked, so one click on each box leaves none.
    for (const char *zone : {"zone1", "zone2", "zone3"}) {
        QVERIFY(control<QCheckBox>(editor, zone)->isChecked());
        control<QCheckBox>(editor, zone)->click();
    }
    // Any time but 9:00:00 will do: that one is taken, and the refusal must come from the zones
    // alone.
    setStart(editor, {"10", "00", "00"});
    editor->save();
    QCOMPARE(fixture.messages(), QStringList{QStringLiteral("请至少选择一个区域！")});
    QCOMPARE(fixture.storedTimes(plan), QStringList{"9:00:00"});
    // Clicking toggles, so the same loop ticks all three again.
    for (const char *zone : {"zone1", "zone2", "zone3"})
        control<QCheckBox>(editor, zone)->click();
    editor->save();
    QCOMPARE(fixture.storedTimes(plan), (QStringList{"9:00:00", "10:00:00"}));
    // An empty value stands for every zone, so ticking all three does not store A|B|C. A record
    // for no zone has no stored form of its own, and the refusal above keeps one from being saved.
    QCOMPARE(fixture.day.database.planRecords(plan).at(1).zones, QString()); // every zone: NULL
    QCOMPARE(view->grid()->item(1, 12)->text(), QStringLiteral("全部"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
