/*
 * Drives the plan manager, the record editor and the settings window the way a person at the
 * keyboard does, then checks what the controls show and what was stored. open() fills the data and
 * brings one window to the front, run() carries out one written step such as "paste:8:30", and
 * shownText() and stored() read the outcome. The same sessions also serve checks of fonts, spoken
 * names, Tab order and both languages, and can save pictures. Keys go to whatever control has the
 * focus, so the window must be active first and the order of steps matters.
 */
#include "planfixture.h"

#include "options/addholiday.h"
#include "options/bellsetup.h"
#include "options/holidaypage.h"
#include "ui/accessiblenames.h"
#include "ui/languages.h"
#include "ui/songfont.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Bell 1's name as an older or hand-edited bell.ini has it: longer than the
// four characters the settings window lets the operator type.
const QString LongBellName = QStringLiteral("上课铃声长");

} // namespace

// What the operator's keys, pastes and focus changes do in the plan manager,
// the record editor and the settings window (bells and holidays pages): the
// text the control shows afterwards and what is stored, over a real data.dat
// and bell.ini.
class TestOperatorInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysPastesAndFocus_data();
    void keysPastesAndFocus();
    void timeFieldsStepWithTheArrowKeys();
    void serifCjkFace_data();
    void serifCjkFace();
    void namesAndTabOrder_data();
    void namesAndTabOrder();
    void languages_data();
    void languages();
    void screenshots_data();
    void screenshots();

private:
    // All that one test row needs. The fixture is declared first and so destroyed last, because
    // the windows keep pointers to its database, bells and scheduler.
    struct Session
    {
        PlanFixture fixture;
        // open() makes either the view or the setup; the other stays null.
        std::unique_ptr<ViewWindow> view;
        std::unique_ptr<BellSetup> setup;
        FileDialogState dialog;
        QPointer<QWidget> window; // the record editor deletes itself when closed
    };
    static void open(Session &session, const QString &window);
    static void run(Session &session, const QString &step);
    static QString shownText(QWidget *control);
    static QString stored(Session &session, const QString &window);
    static void activate(QWidget *window);
    static QStringList shownTexts(QWidget *window);
};

// Only the active window has a focus widget, and the steps send their keys to that widget. A
// failed QVERIFY leaves just this function, so callers that go on have to ask currentTestFailed().
void TestOperatorInput::activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Every window gets the same data: the plan 作息 as the current one, a first bell whose name has
// five characters, and two holidays. Names and counts from here return in the expected values of
// the tables below.
void TestOperatorInput::open(Session &session, const QString &window)
{
    PlanFixture &fixture = session.fixture;
    fixture.day.database.addPlan(QStringLiteral("作息"));
    fixture.makeCurrent(QStringLiteral("作息"));
    // The name goes into bell.ini first and loadbells() reads it from there, so the table and the
    // file agree before a window opens.
    fixture.day.settings.writeini(QStringLiteral("bellname"), QStringLiteral("bellname1"),
                                  LongBellName);
    fixture.day.bells.loadbells(fixture.day.settings);
    QVERIFY(fixture.day.addHoliday(QStringLiteral("寒假"), QStringLiteral("2月1日"),
                                   QStringLiteral("2月20日")));
    QVERIFY(fixture.day.addHoliday(QStringLiteral("国庆"), QStringLiteral("10月1日"),
                                   QStringLiteral("10月7日")));
    if (window == QLatin1String("view") || window == QLatin1String("inpu")) {
        session.view = fixture.openView();
        session.window = session.view.get();
        // The editor belongs to the plan manager and is opened through it, so the view stays open
        // beneath it while session.window points to the editor.
        if (window == QLatin1String("inpu")) {
            session.view->addRecord();
            session.window = session.view->editor();
        }
    } else {
        // Bells are page 1, options page 2, and any other name leads to the holidays on page 3.
        // The page is chosen before the window is built.
        fixture.day.state.SetupPage = window == QLatin1String("bells")     ? 1
                                      : window == QLatin1String("options") ? 2
                                                                           : 3;
        session.setup = std::make_unique<BellSetup>(fixture.day.context, &fixture.day.bells,
                                                    &fixture.day.scheduler(), &session.dialog);
        session.setup->show();
        session.window = session.setup.get();
    }
    QVERIFY(session.window);
    activate(session.window);
}

// One step of the operator; "what:argument".
void TestOperatorInput::run(Session &session, const QString &step)
{
    // Only the first colon separates: "paste:8:30" gives the step "paste" with the argument
    // "8:30".
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString argument = step.section(QLatin1Char(':'), 1);
    QWidget *window = session.window;
    // Looked up anew for each step, so a step acts on the control where the step before left the
    // focus. It can be null, which the "key" step allows for.
    QWidget *focus = QApplication::focusWidget();
    if (what == QLatin1String("lnew")) {
        session.view->newPlan();
    } else if (what == QLatin1String("click")) {
        auto *control = window->findChild<QWidget *>(argument);
        QVERIFY2(control, qPrintable(argument));
        // A real mouse click near the left edge, which moves the focus as well. The "press" step
        // below does not: click() on a button leaves the focus where it was.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
        QCoreApplication::processEvents(); // the colons pass the focus on afterwards
    } else if (what == QLatin1String("press")) {
        auto *button = window->findChild<QPushButton *>(argument);
        QVERIFY2(button, qPrintable(argument));
        button->click();
    } else if (what == QLatin1String("type")) {
        // Sends one key event for each character, so key handling and validators see the text as
        // it is typed.
        QTest::keyClicks(focus, argument);
    } else if (what == QLatin1String("insert")) { // typing in any script
        // insert() replaces the selected text and still obeys the validator. After "lnew" the box
        // holds 请输入计划名, and "insert:早" leaves just 早.
        qobject_cast<QLineEdit *>(focus)->insert(argument);
    } else if (what == QLatin1String("key")) {
        // A key used in a step has to be listed here, since value() gives key 0 for a name it does
        // not find.
        const QMap<QString, Qt::Key> keys{
            {"Tab", Qt::Key_Tab},       {"Escape", Qt::Key_Escape},
            {"Return", Qt::Key_Return}, {"Backspace", Qt::Key_Backspace},
            {"Delete", Qt::Key_Delete}, {"Home", Qt::Key_Home},
            {"End", Qt::Key_End}};
        QTest::keyClick(focus ? focus : window, keys.value(argument));
    } else if (what == QLatin1String("paste") || what == QLatin1String("shiftinsert")) {
        // The clipboard must be filled before the shortcut is sent.
        QGuiApplication::clipboard()->setText(argument);
        if (what == QLatin1String("paste"))
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (what == QLatin1String("middle")) {
        // The middle button pastes the selection, which is separate from the clipboard and does
        // not exist on every platform; the test skips such rows there.
        QGuiApplication::clipboard()->setText(argument, QClipboard::Selection);
        QTest::mouseClick(focus, Qt::MiddleButton);
    } else if (what == QLatin1String("set")) { // a text no key put there
        // setText() passes by the validator and the key handling, so a value such as "8:" can
        // stand in the hour. The argument "t1=8:" is split at the equals sign into the box and its
        // text.
        window->findChild<QLineEdit *>(argument.section(QLatin1Char('='), 0, 0))
            ->setText(argument.section(QLatin1Char('='), 1));
    } else if (what == QLatin1String("menu")) {
        // The box's own context menu opens, takes the focus, and is closed.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(20);
        // Sent as the menu key would send it, so no mouse press reaches the box first and moves
        // its cursor.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                focus->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(focus, &event);
    } else if (what == QLatin1String("deactivate")) {
        // Another program takes the keyboard for a while (to copy a name).
        QWidget other;
        // A second top-level window takes the activation, so the box loses the focus without
        // another control of its own window gaining it. Afterwards the tested window is made
        // active again.
        other.resize(100, 100);
        other.show();
        activate(&other);
        other.close();
        activate(window);
    } else {
        // A misspelt step fails the row; otherwise it would be passed over unnoticed.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Gives a text that can be compared for both kinds of control. A line edit that is out of sight
// reads "<hidden>" whatever it contains, and a grid gives the name, column 1, of its current row.
QString TestOperatorInput::shownText(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->isVisible() ? box->text() : QStringLiteral("<hidden>");
    if (auto *grid = qobject_cast<QTableWidget *>(control)) {
        const QTableWidgetItem *item = grid->item(grid->currentRow(), 1);
        return item ? item->text() : QStringLiteral("<no row>");
    }
    return QString();
}

// Reads back what the window in question is meant to change: plan names, the start times of 作息,
// the first bell's name, or the holiday names. Several values are joined with a bar, as in
// "作息|早上".
QString TestOperatorInput::stored(Session &session, const QString &window)
{
    PlanFixture &fixture = session.fixture;
    QStringList texts;
    if (window == QLatin1String("view")) {
        texts = fixture.day.database.planNames();
    } else if (window == QLatin1String("inpu")) {
        texts = fixture.storedTimes(QStringLiteral("作息"));
    } else if (window == QLatin1String("bells")) {
        // Read from bell.ini and not from the loaded table, because the file is what has to be
        // right after OK.
        texts.append(
            fixture.day.settings.readini(QStringLiteral("bellname"), QStringLiteral("bellname1")));
    } else {
        for (const Holiday &holiday : fixture.day.database.holidaysInStoredOrder())
            texts.append(holiday.honame);
    }
    return texts.join(QLatin1Char('|'));
}

// Each row is a window, a control to watch, the steps, and the expected state. The text is
// compared only while the window is still open, so in rows that close it that column has no
// effect.
void TestOperatorInput::keysPastesAndFocus_data()
{
    QTest::addColumn<QString>("window"); // view, inpu, bells, holidays
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("answers"); // to the questions asked, in order
    QTest::addColumn<QString>("text");        // the control's text afterwards
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message"); // the last one shown, "" for none
    QTest::addColumn<bool>("open");       // the window still open

    const QStringList none;
    const QStringList yes{QStringLiteral("Yes")};
    const QStringList no{QStringLiteral("No")};

    // The plan name box commits only when the focus moves to another control.
    QTest::newRow("name box: its own context menu")
        << "view"
        << "Text1" << QStringList{"lnew", "menu"} << none << "请输入计划名"
        << "作息"
        << "" << true;
    // Opening the menu takes the focus from the box, but 早 must stay in the box and no plan may be
    // made of it yet.
    QTest::newRow("name box: half-typed, context menu")
        << "view"
        << "Text1" << QStringList{"lnew", "insert:早", "menu"} << none << "早"
        << "作息"
        << "" << true;
    QTest::newRow("name box: another program takes the keyboard")
        << "view"
        << "Text1" << QStringList{"lnew", "insert:早上", "deactivate"} << none << "早上"
        << "作息"
        << "" << true;
    // The same detour as above, then Return: now the name is stored and the box disappears, so the
    // trip to the other program has not spoilt the entry.
    QTest::newRow("name box: back from another program, Enter")
        << "view"
        << "Text1" << QStringList{"lnew", "insert:早上", "deactivate", "key:Return"} << none
        << "<hidden>"
        << "作息|早上"
        << "" << true;
    // Here the focus really goes to another control, which commits the name just as Return does.
    QTest::newRow("name box: Tab to another control")
        << "view"
        << "Text1" << QStringList{"lnew", "insert:早上", "key:Tab"} << none << "<hidden>"
        << "作息|早上"
        << "" << true;

    // The time fields: Tab passes over the colons, every way in obeys the digit rule.
    // The editor opens with the focus in the hour, its text selected.
    QTest::newRow("hour 8, Tab, minute 30")
        << "inpu"
        << "t1" << QStringList{"type:8", "key:Tab", "type:30", "press:Command1"} << none << "8"
        << "8:30:00"
        << "" << true;
    // t1, t2 and t3 are hour, minute and second. The hour is not touched and keeps the 7 the
    // editor opens with, so the record is stored as 7:15:45.
    QTest::newRow("minute, Tab, second")
        << "inpu"
        << "t3" << QStringList{"click:t2", "type:15", "key:Tab", "type:45", "press:Command1"}
        << none << "45"
        << "7:15:45"
        << "" << true;
    // t4 is the colon after the hour. Clicking it must lead to the hour, where the typed 9
    // replaces the 7.
    QTest::newRow("a click on a colon goes to the field before")
        << "inpu"
        << "t1" << QStringList{"click:t4", "type:9", "press:Command1"} << none << "9"
        << "9:00:00"
        << "" << true;
    // The paste is refused as a whole because of the colon. The hour stays 7; it does not become 8
    // or 830. The next two rows try the same text by the other ways of pasting.
    QTest::newRow("Ctrl+V of 8:30 into the hour")
        << "inpu"
        << "t1" << QStringList{"paste:8:30", "press:Command1"} << none << "7"
        << "7:00:00"
        << "" << true;
    QTest::newRow("Shift+Insert of 8:30 into the hour")
        << "inpu"
        << "t1" << QStringList{"shiftinsert:8:30", "press:Command1"} << none << "7"
        << "7:00:00"
        << "" << true;
    QTest::newRow("middle button pastes 8:30 into the hour")
        << "inpu"
        << "t1" << QStringList{"middle:8:30", "press:Command1"} << none << "7"
        << "7:00:00"
        << "" << true;
    // All digits, but beyond 59, so the minute keeps its 00.
    QTest::newRow("Ctrl+V of 75 into a minute")
        << "inpu"
        << "t2" << QStringList{"click:t2", "paste:75", "press:Command1"} << none << "00"
        << "7:00:00"
        << "" << true;
    // The counterpart to the refusals: a paste that is a valid hour replaces the selected text.
    QTest::newRow("Ctrl+V of a number is taken")
        << "inpu"
        << "t1" << QStringList{"paste:9", "press:Command1"} << none << "9"
        << "9:00:00"
        << "" << true;
    // "8:" gets past the field by way of setText(), so the Add button has to catch it. Nothing is
    // stored and the text stays to be corrected.
    QTest::newRow("a hour that is not a number is not stored as 0")
        << "inpu"
        << "t1" << QStringList{"set:t1=8:", "press:Command1"} << none << "8:"
        << ""
        << "播放时间不正确!" << true;

    // Esc asks before an entry is lost.
    QTest::newRow("Esc with nothing entered")
        << "inpu"
        << "t1" << QStringList{"key:Escape"} << none << "<hidden>"
        << ""
        << "" << false;
    // No must leave the editor open with the typed 9 still in the hour.
    QTest::newRow("Esc after typing, No")
        << "inpu"
        << "t1" << QStringList{"type:9", "key:Escape"} << no << "9"
        << ""
        << "正在输入的记录尚未保存，确定要放弃吗？" << true;
    // Yes closes the editor, and the typed 9 is not stored.
    QTest::newRow("Esc after typing, Yes")
        << "inpu"
        << "t1" << QStringList{"type:9", "key:Escape"} << yes << "<hidden>"
        << ""
        << "正在输入的记录尚未保存，确定要放弃吗？" << false;
    // Once the record is added the typed 9 no longer counts as unsaved, so Esc closes without a
    // question. No answer is queued, and the expected message is empty.
    QTest::newRow("Esc after a record was added")
        << "inpu"
        << "t1" << QStringList{"type:9", "press:Command1", "key:Escape"} << none << "<hidden>"
        << "9:00:00"
        << "" << false;

    // A bell name longer than four characters is shown whole and cut only when asked.
    QTest::newRow("long bell name untouched, OK")
        << "bells"
        << "Text1" << QStringList{"press:Command11"} << none << "<hidden>" << LongBellName << ""
        << false;
    // Home and Delete remove 上 and 下 is put in its place, so the name still has five characters.
    // After No the window stays open with the whole name, and bell.ini keeps the old one.
    QTest::newRow("long bell name changed, OK, No")
        << "bells"
        << "Text1"
        << QStringList{"click:Text1", "key:Home", "key:Delete", "insert:下", "press:Command11"}
        << no << "下课铃声长" << LongBellName
        << "铃声名称“下课铃声长”超过4个字，是否截为“下课铃声”？" << true;
    // After Yes the first four characters are stored: 下课铃声长 becomes 下课铃声.
    QTest::newRow("long bell name changed, OK, Yes")
        << "bells"
        << "Text1"
        << QStringList{"click:Text1", "key:Home", "key:Delete", "insert:下", "press:Command11"}
        << yes << "<hidden>"
        << "下课铃声"
        << "铃声名称“下课铃声长”超过4个字，是否截为“下课铃声”？" << false;
    // Removing the last character leaves four, which is within the limit, so OK asks nothing.
    QTest::newRow("long bell name shortened by the operator")
        << "bells"
        << "Text1" << QStringList{"click:Text1", "key:End", "key:Backspace", "press:Command11"}
        << none << "<hidden>"
        << "上课铃声"
        << "" << false;

    // The holiday grid's current row is its first row until another is chosen.
    QTest::newRow("删  除 before any row was clicked")
        << "holidays"
        << "MSFlexGrid1" << QStringList{"press:Command24"} << yes << "国庆"
        << "国庆"
        << "是否真的删除寒假吗?" << true;
}

// Runs one row of the table: open the window, queue the answers, take the steps, then compare the
// window, the text, the stored data and the last message.
void TestOperatorInput::keysPastesAndFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, answers);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    QFETCH(bool, open);

    // Decided before anything is opened, since only the rows with a "middle" step depend on the
    // platform.
    if (steps.join(QLatin1Char(' ')).contains(QLatin1String("middle:")) &&
        !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste with the middle button");
    Session session;
    // Qualified because the local bool open hides the function of that name; the same goes for
    // stored further down.
    TestOperatorInput::open(session, window);
    // A failed check inside open() returns from open() only, so without this the test would go on
    // with a window that may be null.
    if (QTest::currentTestFailed())
        return;
    // Queued before the first step, because the questions come up while a step is running. Any
    // word other than "Yes" counts as No.
    for (const QString &answer : answers)
        session.fixture.day.prompter.answers.enqueue(
            answer == QLatin1String("Yes") ? Prompter::Answer::Yes : Prompter::Answer::No);
    // A QPointer, because the control goes away together with an editor that deletes itself; it
    // then becomes null and does not dangle.
    const QPointer<QWidget> shown = session.window->findChild<QWidget *>(control);
    QVERIFY(shown);
    // Counted after opening, so that only messages caused by the steps are compared.
    const int messagesBefore = int(session.fixture.day.prompter.shown.size());
    for (const QString &step : steps) {
        run(session, step);
        if (QTest::currentTestFailed())
            return;
    }

    // Lets the events queued by the last step take effect before the state is read.
    QCoreApplication::processEvents();
    // A window that was deleted and one that is merely hidden both count as closed.
    const bool stillOpen = session.window && session.window->isVisible();
    QCOMPARE(stillOpen, open);
    if (stillOpen)
        QCOMPARE(shownText(shown), text);
    QCOMPARE(TestOperatorInput::stored(session, window), stored);
    const QList<ScriptedPrompter::Shown> &shownMessages = session.fixture.day.prompter.shown;
    // Only the last new message is compared. When the steps brought none, the empty string is, so
    // an unexpected message fails the row too.
    QCOMPARE(shownMessages.size() > messagesBefore ? shownMessages.constLast().text : QString(),
             message);
}

// The keyboard alone steps a time as the spin arrows do, in the field it is in.
void TestOperatorInput::timeFieldsStepWithTheArrowKeys()
{
    Session session;
    open(session, QStringLiteral("inpu"));
    QWidget *editor = session.window;
    const auto text = [editor](const char *name) {
        return editor->findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    // The stepping starts in the minute, and both checks read the hour as well to see whether it
    // follows.
    run(session, QStringLiteral("click:t2"));
    // From 7:00 one step down in the minute borrows from the hour and gives 6:59.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(text("t1") + ':' + text("t2"), QStringLiteral("6:59"));
    // Two steps up, to 7:00 and then 7:01, carry the hour back again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(text("t1") + ':' + text("t2"), QStringLiteral("7:01"));
}

// The lists and boxes drawn in 宋体 on Windows take the installed serif CJK
// face, which draws every character of their texts (no boxes).
void TestOperatorInput::serifCjkFace_data()
{
    // The point sizes are fractional, so the column is qreal and the font is asked for
    // pointSizeF() and not for whole points.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("points");
    QTest::newRow("plan list") << "view"
                               << "List1" << 12.0;
    QTest::newRow("plan name box") << "view"
                                   << "Text1" << 10.5;
    QTest::newRow("start hour") << "inpu"
                                << "t1" << 10.5;
}

void TestOperatorInput::serifCjkFace()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(qreal, points);
    Session session;
    open(session, window);
    QWidget *shown = session.window->findChild<QWidget *>(control);
    QVERIFY(shown);
    // QFontInfo tells which face is really used, while the font itself only tells which one was
    // asked for. A missing face would show up here as a substitute.
    const QFontInfo face(shown->font());
    QVERIFY2(SongFont::families().contains(face.family()), qPrintable(face.family()));
    QCOMPARE(shown->font().pointSizeF(), points);
    // A raw font stands for one face alone, without the fallback to other fonts that ordinary text
    // drawing has. A missing character is therefore found even where the screen would look right.
    const QRawFont raw = QRawFont::fromFont(shown->font());
    // A sample of the texts these controls show, with the digits and colon of the times.
    const QString texts = QStringLiteral("计划列表请输入计划名作息早上午下课铃声0123456789:");
    for (const QChar c : texts)
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
}

// Every control that takes the keyboard has a name assistive technology
// reads, and Tab visits the controls in the order they are laid out.
void TestOperatorInput::namesAndTabOrder_data()
{
    // The order lists only the controls worth pinning down. Others may come between them, but
    // those listed must be reached in exactly this sequence.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("tabOrder"); // of these controls, as far as shown and enabled
    QTest::newRow("plan manager") << "view" << QStringList{"List1",    "Command1", "Command2",
                                                           "Command5", "Command7", "MSFlexGrid1",
                                                           "Command3", "Command4", "Command6"};
    QTest::newRow("record editor")
        << "inpu" << QStringList{"t1",       "t2",       "t3",      "Check8",   "Combb1",
                                 "Command3", "Command4", "Option1", "Option2",  "Option3",
                                 "Option4",  "Check1",   "Check2",  "Check3",   "Check4",
                                 "Check5",   "Check6",   "Check7",  "Command1", "Command2"};
    // Bells 1, 2 and 10 stand for all ten rows. Row n holds Text n, Text n+10, Command n+12 and
    // Command n, so row 2 is Text2, Text12, Command14, Command2. Tab has to finish a row before it
    // goes down to the next.
    QTest::newRow("bells page") << "bells"
                                << QStringList{"Text1",     "Text11",   "Command13", "Command1",
                                               "Text2",     "Text12",   "Command14", "Command2",
                                               "Text10",    "Text20",   "Command22", "Command10",
                                               "Command11", "Command12"};
    QTest::newRow("holidays page")
        << "holidays"
        << QStringList{"MSFlexGrid1", "Command23", "Command24", "Command11", "Command12"};
    // Not a window of its own for open(): the test opens the holidays page and presses Command23
    // to get this dialog.
    QTest::newRow("add holiday") << "addholiday"
                                 << QStringList{"text1",  "Combo1",   "Combo2",  "Combo3",
                                                "Combo4", "Command1", "Command2"};
}

void TestOperatorInput::namesAndTabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, tabOrder);
    Session session;
    open(session, window == QLatin1String("addholiday") ? QStringLiteral("holidays") : window);
    QWidget *top = session.window;
    // The dialog becomes the top of the walk, so only its own focus chain is followed and not that
    // of the settings window.
    if (window == QLatin1String("addholiday")) {
        run(session, QStringLiteral("press:Command23"));
        top = session.setup->holidayPage()->addDialog();
        QVERIFY(top);
    }

    QStringList unnamed;
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it comes back to the window it started
    // from.
    for (QWidget *w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain()) {
        // Leaves out what Tab would not stop at: hidden or disabled controls and those without Tab
        // focus. isVisibleTo() asks about visibility within this window, so it does not depend on
        // the window itself being on screen.
        if (!w->isVisibleTo(top) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The inner parts of a combo box or a grid speak for their owner.
        if (qobject_cast<QComboBox *>(w->parentWidget()) ||
            qobject_cast<QAbstractScrollArea *>(w->parentWidget()))
            continue;
        // The nameless controls are collected with object name and class, so one failure reports
        // all of them together.
        if (AccessibleNames::spoken(w).isEmpty())
            unnamed.append(w->objectName() + QLatin1Char('(') + w->metaObject()->className() +
                           QLatin1Char(')'));
        // Controls not in the expected list are passed over, and one met twice counts at its first
        // place.
        if (tabOrder.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain.append(w->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(" / "))));
    QCOMPARE(chain, tabOrder);
}

// Every text a window shows: caption, captions of its controls, tool tips,
// list entries, grid headers, tab titles, menu entries, accessible names.
QStringList TestOperatorInput::shownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() goes through all levels below the window but leaves out the window itself,
    // which can have a tool tip and an accessible name too.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        texts << w->toolTip() << w->accessibleName();
        // The tests below are separate ifs and not a chain, so a widget gives every kind of text
        // it has in addition to its tool tip and accessible name.
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *box = qobject_cast<QGroupBox *>(w))
            texts << box->title();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        }
        if (auto *grid = qobject_cast<QTableWidget *>(w)) {
            for (int c = 0; c < grid->columnCount(); ++c)
                texts << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text()
                                                        : QString());
        }
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (const QAction *action : menu->actions())
                texts << action->text();
        }
    }
    // Widgets without a tool tip or name leave many empty strings, which would say nothing in a
    // comparison.
    texts.removeAll(QString());
    return texts;
}

// English windows show no Chinese but the names the school entered; the
// Chinese windows show the texts as written, English builds in nothing.
void TestOperatorInput::languages_data()
{
    // The two lists are samples and must match a shown text in full. The "&" of a shortcut key and
    // the spacing are part of that text, as in "&New" or "增  加".
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("chinese"); // some of the texts as written
    QTest::addColumn<QStringList>("english"); // the same in English
    QTest::newRow("plan manager") << "view"
                                  << QStringList{"计划管理", "计划列表", "新建", "启用此计划"}
                                  << QStringList{"Plan manager", "Plans", "&New", "Use this plan"};
    QTest::newRow("record editor")
        << "inpu" << QStringList{"新增记录", "播放时间:", "需定时停止", "自定义:        %", "加入"}
        << QStringList{"New record", "Start time:", "&Stop at a time", "Custom:        %", "&Add"};
    QTest::newRow("bells page") << "bells" << QStringList{"铃声设置", "浏览", "确定", "取消"}
                                << QStringList{"Bell settings", "&Browse", "OK", "Cancel"};
    QTest::newRow("options page")
        << "options" << QStringList{"选项", "计划完毕后关机。（开机请在BOIS中设置）"}
        << QStringList{"Options", "Shut down when the plan is over. (Set power-on in the BIOS)"};
    QTest::newRow("holidays page")
        << "holidays"
        << QStringList{"节假日设置", "节假日期间的铃声将自动被屏蔽。", "增  加", "删  除"}
        << QStringList{"Holiday settings", "No bells ring during holidays.", "&Add", "&Delete"};
    QTest::newRow("add holiday") << "addholiday"
                                 << QStringList{"增加节假日", "节假日名称：", "确 定"}
                                 << QStringList{"Add a holiday", "Holiday name:", "OK"};
}

// Opens the window once in each language within one process. In Chinese the sample texts must be
// there; in English the samples must be there and no Chinese may remain beyond the entered names.
void TestOperatorInput::languages()
{
    QFETCH(QString, window);
    QFETCH(QStringList, chinese);
    QFETCH(QStringList, english);
    // Covers U+3000 to U+9FFF and the full-width forms from U+FF00 to U+FFEF, so a leftover
    // full-width colon is found as well as a Chinese word.
    const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    // What the school entered: plan, bell and holiday names.
    QStringList entered{QStringLiteral("作息"), QStringLiteral("寒假"), QStringLiteral("国庆")};

    for (const QString &language : {QStringLiteral("zh_CN"), QStringLiteral("en")}) {
        QObject owner;
        // A default-constructed QLocale copies the current default, which is put back at the end
        // of the round.
        const QLocale before;
        QVERIFY(Languages::install(language, &owner));
        const QList<QTranslator *> translators = owner.findChildren<QTranslator *>();
        // Translators are installed for the whole application, so each round has to take its own
        // out again, also when a check fails and returns early. The session is declared after this
        // guard and therefore destroyed before it, so the windows are gone before the language
        // changes.
        const auto removeTranslators = qScopeGuard([&translators, before] {
            for (QTranslator *translator : translators)
                QCoreApplication::removeTranslator(translator);
            QLocale::setDefault(before);
        });
        Session session;
        // Opened only after the language is installed, so the windows are built with its texts.
        open(session, window == QLatin1String("addholiday") ? QStringLiteral("holidays") : window);
        QWidget *top = session.window;
        if (window == QLatin1String("addholiday")) {
            run(session, QStringLiteral("press:Command23"));
            top = session.setup->holidayPage()->addDialog();
        }
        QVERIFY(top);
        // Done before the texts are gathered. The settings window has no view, so the pointer is
        // null there.
        if (session.view)
            session.view->prepareListMenu();
        // Bell names are data like the plan and holiday names, so they are added to what may stay
        // Chinese. The list keeps growing over both rounds, and repeated names do no harm.
        for (int n = 1; n <= BellTable::Count; ++n)
            entered << session.fixture.day.bells.name(n);
        const QStringList texts = shownTexts(top);
        if (language == QLatin1String("zh_CN")) {
            for (const QString &text : chinese)
                QVERIFY2(texts.contains(text), qPrintable(text));
            // The search for leftover Chinese makes sense only for the English round.
            continue;
        }
        QStringList untranslated;
        // A copy, because the entered names are cut out of it before the search. A list entry that
        // is just 作息 becomes empty and passes, while any Chinese around a name still counts.
        for (QString text : texts) {
            for (const QString &name : std::as_const(entered))
                text.remove(name);
            if (text.contains(han))
                untranslated << text;
        }
        // Reports all leftover texts together; each has already lost the entered names.
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String(" / "))));
        for (const QString &text : english)
            QVERIFY2(texts.contains(text), qPrintable(text));
    }
}

// With BELL_SCREENSHOT_DIR set: the plan manager, the record editor and the
// settings window in each language, for the documentation.
void TestOperatorInput::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "zh_CN";
    QTest::newRow("English") << "en";
}

void TestOperatorInput::screenshots()
{
    QFETCH(QString, language);
    const QString shots = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    // Without a folder the test is skipped, so ordinary runs write no pictures.
    if (shots.isEmpty())
        QSKIP("BELL_SCREENSHOT_DIR names no folder for the pictures");
    QObject owner;
    const QLocale before;
    // Comes before the first window is opened, as the pictures must show its texts.
    QVERIFY(Languages::install(language, &owner));
    const QList<QTranslator *> translators = owner.findChildren<QTranslator *>();
    const auto removeTranslators = qScopeGuard([&translators, before] {
        for (QTranslator *translator : translators)
            QCoreApplication::removeTranslator(translator);
        QLocale::setDefault(before);
    });
    const QString suffix =
        language == QLatin1String("en") ? QStringLiteral("-en.png") : QStringLiteral("-zh.png");
    {
        // The inner block closes the plan manager and its fixture before the settings window gets
        // a session of its own.
        Session session;
        open(session, QStringLiteral("view"));
        PlanFixture &fixture = session.fixture;
        // Added straight to the database while the plan manager is already open, which is why the
        // view is told below to show the plan again.
        for (const QString &time :
             QStringList{"7:30:00", "8:00:00", "8:40:00", "8:50:00", "9:30:00"})
            fixture.day.addRecord(QStringLiteral("作息"), time, QStringLiteral("bell1"),
                                  PlanFixture::schoolDays());
        session.view->viewjihua(QStringLiteral("1|1"));
        // Half a tenth of a second in the event loop, so that pending layout and painting are done
        // before the picture is taken.
        QTest::qWait(50);
        // save() returns false when the file cannot be written. The folder is not created here, so
        // it has to exist already.
        QVERIFY(session.view->grab().save(shots + QStringLiteral("/planmanager") + suffix));
        session.view->addRecord();
        QTest::qWait(50);
        QVERIFY(session.view->editor()->grab().save(shots + QStringLiteral("/editor") + suffix));
        // Closed before the block ends. Nothing was typed into this editor, so there is no unsaved
        // entry to ask about and no answer needs to be queued.
        session.view->editor()->reject();
    }
    Session session;
    // A fresh session with the bells page, whose first bell has the five-character name that
    // open() wrote.
    open(session, QStringLiteral("bells"));
    QTest::qWait(50);
    QVERIFY(session.window->grab().save(shots + QStringLiteral("/settings-bells") + suffix));
}

QTEST_MAIN(TestOperatorInput)
#include "tst_operatorinput.moc"
