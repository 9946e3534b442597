/*
 * Works the main window from start-up to exit: clock and date, control panel, bells, playing by
 * hand, the tray and the order of closing. Most tests build a Shell from the bytes of a bell.ini,
 * start it, use controls by their object names, and compare signals, ini lines and the calls the
 * fake player recorded. Time moves through shell.clock, and questions are answered from a queue
 * that must be filled before the click. The checks of captions, pictures and colours share one
 * started window and so must not change it.
 */
#include "app/aboutwindow.h"
#include "app/artwork.h"
#include "app/form1.h"
#include "app/picturebox.h"
#include "app/tray.h"
#include "app/traymenuwindow.h"
#include "common/timer.h"
#include "playback/belltable.h"
#include "playback/defaultbells.h"
#include "scheduler/bellstatus.h"
#include "scheduler/dayclock.h"
#include "settings/inifile.h"
#include "shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace {

const QDateTime NineOFive(QDate(2026, 3, 10), QTime(9, 5, 7)); // a Tuesday
// The tip while the bells run. After minimising it stands alone; after a hidden start the version
// text follows it.
const QString RunningTip = QStringLiteral("Zorvane音乐打铃系统  正在运行");

// Reads the text of a control whatever its type, so one table can cover them. QAbstractButton
// takes in push buttons and tick boxes; another type gives an empty string.
QString captionOf(const QObject *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return QString();
}

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void controls_data();
    void controls();
    void pictureControlsExist();
    void colours();
    void clock_data();
    void clock();
    void clockRestsInTheTray();
    void dateChangeRebuildsOncePerDay();
    void controlPanelToggle();
    void exitQuestion_data();
    void exitQuestion();
    void exitClosesWindowsInOrder();
    void startupWithoutCsSection();
    void startHidden_data();
    void startHidden();
    void startupGivesPlayerItsSettings_data();
    void startupGivesPlayerItsSettings();
    void trayMenuEntries();
    void trayMenuActions();
    void panelButtons();
    void minimiseAndRestore();
    void firstStartWritesDefaultBells();
    void existingBellsAreKept();
    void bellTickWritesThrough();
    void bellButtonPlaysEvenWhenUnticked();
    void filePlay_data();
    void filePlay();
    void stopPlay_data();
    void stopPlay();
    void aboutWindow();
    void dragByTitleBar();

private:
    std::unique_ptr<Shell> m_started; // one started window for the read-only checks
};

void TestForm1::initTestCase()
{
    // Made once for the checks that only look, which saves starting a window for each row of the
    // controls table.
    m_started = std::make_unique<Shell>();
    m_started->start();
}

void TestForm1::cleanupTestCase()
{
    m_started.reset();
}

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");

    // An empty caption or tool tip in a row is a demand too: the control must have none.
    const QString title = QStringLiteral("Zorvane音乐打铃系统");
    QTest::newRow("Label5") << "Label5" << title << title;
    QTest::newRow("Image6") << "Image6"
                            << ""
                            << "最小化至托盘";
    QTest::newRow("Image5") << "Image5"
                            << ""
                            << "关闭";
    QTest::newRow("Frame3") << "Frame3"
                            << "系统信息"
                            << "";
    QTest::newRow("Label3") << "Label3"
                            << "播音计划："
                            << "";
    QTest::newRow("Label10") << "Label10"
                             << "铃声状态："
                             << "";
    QTest::newRow("Frame5") << "Frame5"
                            << "今日播出列表"
                            << "";
    QTest::newRow("Frame2") << "Frame2"
                            << "手动控制"
                            << "";
    QTest::newRow("Frame4") << "Frame4"
                            << "系统管理"
                            << "";
    QTest::newRow("Frame6") << "Frame6"
                            << "主音量"
                            << "";
    QTest::newRow("Command17") << "Command17"
                               << ">>控制面板>>"
                               << "";
    QTest::newRow("Label15") << "Label15"
                             << "版本:2.0.3"
                             << "";
    QTest::newRow("Label14") << "Label14"
                             << "Zorvane软件"
                             << "关于本软件……";
    // The date the shell's clock starts on, with month and day written without leading zeros.
    QTest::newRow("Label13") << "Label13"
                             << "2026/3/10 星期二"
                             << "";
    QTest::newRow("Command14") << "Command14"
                               << "文件播放"
                               << "";
    QTest::newRow("Command15") << "Command15"
                               << "停止播放"
                               << "";
    QTest::newRow("Command1") << "Command1"
                              << "铃声暂停"
                              << "";
    QTest::newRow("Command16") << "Command16"
                               << "临时调用"
                               << "";
    QTest::newRow("Command2") << "Command2"
                              << "计划管理"
                              << "";
    QTest::newRow("Command3") << "Command3"
                              << "铃声设置"
                              << "";
    QTest::newRow("Command18") << "Command18"
                               << "选项"
                               << "";
    QTest::newRow("Command19") << "Command19"
                               << "节假设置"
                               << "";
    QTest::newRow("Check1") << "Check1"
                            << "锁定"
                            << "锁定系统主音量";
    // The ten bell ticks have no caption of their own; the name of bell n stands on the button
    // beside it, Command(n + 3).
    for (int n = 1; n <= 10; ++n) {
        const QString tick = QStringLiteral("cc%1").arg(n);
        QTest::newRow(qPrintable(tick)) << tick << ""
                                        << "勾选允许刻铃声在计划中播放。";
    }
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    const QWidget *control = m_started->control(name);
    // Ends the row here when the name is unknown, and reports it, before the pointer is used.
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->toolTip(), toolTip);
}

void TestForm1::pictureControlsExist()
{
    const Shell &shell = *m_started;
    QCOMPARE(shell.form->windowTitle(), QStringLiteral("Zorvane音乐打铃系统"));
    QVERIFY(shell.form->windowFlags() & Qt::FramelessWindowHint);
    QStringList names{"Image3", "Image4",  "Image2",      "Label1",
                      "Label4", "Label11", "MSFlexGrid1", "Slider1"};
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("Image1_%1").arg(i);
    for (int i = 7; i <= 12; ++i)
        names << QStringLiteral("Image%1").arg(i);
    // Command4 to Command13 are the buttons of bells 1 to 10, so bell n is on Command(n + 3). Only
    // their existence is checked here, as their captions come from the ini file.
    for (int n = 4; n <= 13; ++n)
        names << QStringLiteral("Command%1").arg(n);
    for (const QString &name : std::as_const(names))
        QVERIFY2(shell.control(name), qPrintable(name));
    QVERIFY(shell.form->findChild<Timer *>(QStringLiteral("Timer1")));

    // Border lines share their pictures; the running icon shows, the paused one not.
    const auto picture = [&](const char *name) {
        // Turned into images because QImage can be compared by content and QPixmap cannot.
        return shell.control<PictureBox>(QLatin1String(name))->picture().toImage();
    };
    QCOMPARE(picture("Image8"), picture("Image7"));
    QCOMPARE(picture("Image12"), picture("Image7"));
    QCOMPARE(picture("Image10"), picture("Image11"));
    // isVisibleTo() tells whether the control would show with its form, so the result does not
    // depend on whether the form itself is on the screen.
    QVERIFY(shell.control(QStringLiteral("Image4"))->isVisibleTo(shell.form.get()));
    QVERIFY(!shell.control(QStringLiteral("Image2"))->isVisibleTo(shell.form.get()));
    QVERIFY(!shell.control(QStringLiteral("Label1"))->isVisibleTo(shell.form.get()));

    auto *slider = shell.control<QSlider>(QStringLiteral("Slider1"));
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 32);
    QCOMPARE(slider->pageStep(), 5);
    // Check1 is a push button that stays pressed, not a tick box as its name suggests, and it
    // starts pressed.
    QVERIFY(shell.control<QPushButton>(QStringLiteral("Check1"))->isChecked());
}

void TestForm1::colours()
{
    const Shell &shell = *m_started;
    QCOMPARE(shell.form->palette().color(QPalette::Window), QColor(64, 64, 64));
    // A sample of labels and frames must have white text, and below it a sample of buttons must
    // share one button colour.
    for (const char *name : {"Label5", "Label3", "Label13", "Label15", "Frame3", "Frame2"}) {
        const QWidget *control = shell.control(QLatin1String(name));
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    for (const char *name : {"Command17", "Command4", "Command14", "Command1"}) {
        const QWidget *control = shell.control(QLatin1String(name));
        QCOMPARE(control->palette().color(QPalette::Button), QColor(192, 192, 255));
    }
    QCOMPARE(shell.control(QStringLiteral("Label1"))->palette().color(QPalette::WindowText),
             QColor(0, 255, 0));
}

void TestForm1::clock_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("nextShown");
    // The positions in the text HH:MM:SS, counted from 0, whose picture must be replaced by the
    // tick. Positions 2 and 5 are the colons and so are in none of the lists.
    QTest::addColumn<QList<int>>("redrawn");

    // From 09:05:07 to 09:05:08 only the last digit differs, so a single picture may change.
    QTest::newRow("last digit") << QTime(9, 5, 7) << "09:05:07"
                                << "09:05:08" << QList<int>{7};
    // From 09:05:59 to 09:06:00 position 4 goes from 5 to 6, position 6 from 5 to 0 and position 7
    // from 9 to 0. The hour and the tens of minutes stay untouched.
    QTest::newRow("minute") << QTime(9, 5, 59) << "09:05:59"
                            << "09:06:00" << QList<int>{4, 6, 7};
    // From 23:59:59 to 00:00:00 all six digits differ, so everything but the colons is replaced.
    QTest::newRow("day") << QTime(23, 59, 59) << "23:59:59"
                         << "00:00:00" << QList<int>{0, 1, 3, 4, 6, 7};
}

void TestForm1::clock()
{
    QFETCH(QTime, start);
    QFETCH(QString, shown);
    QFETCH(QString, nextShown);
    QFETCH(QList<int>, redrawn);
    // An empty array, but not a null one: firstStartWritesDefaultBells() uses the null
    // QByteArray() for an empty program folder.
    Shell shell(QByteArray(""), QDateTime(NineOFive.date(), start));
    shell.start();

    QCOMPARE(shell.form->clockDigits(), shown);
    for (int i = 0; i < 8; ++i) {
        const PictureBox *picture = shell.form->clockPicture(i);
        // The colons are compared with their own picture and skipped, since digitValue() of a
        // colon is -1 and no digit belongs to it.
        if (i == 2 || i == 5) {
            QCOMPARE(picture->picture().toImage(), Artwork::colon().toImage());
            continue;
        }
        const int digit = shown.at(i).digitValue();
        QCOMPARE(picture->picture().toImage(), Artwork::digit(digit).toImage());
    }

    // The counters are read after start-up, so the first drawing is left out and what is added
    // later comes from the one tick below.
    QList<int> before;
    for (int i = 0; i < 8; ++i)
        before << shell.form->clockPicture(i)->pictureChanges();
    shell.clock.advance(1000);
    QCOMPARE(shell.form->clockDigits(), nextShown);
    // The digits are pictures: screen readers read the time from the panel.
    const QWidget *panel = shell.form->findChild<QWidget *>(QStringLiteral("clockPanel"));
    QCOMPARE(panel->accessibleName(), QStringLiteral("当前时间"));
    QCOMPARE(panel->accessibleDescription(), nextShown);
    // Collects the positions whose counter moved. This catches a picture set again with the same
    // digit, which comparing the images would miss.
    QList<int> changed;
    for (int i = 0; i < 8; ++i) {
        if (shell.form->clockPicture(i)->pictureChanges() != before.at(i))
            changed << i;
    }
    QCOMPARE(changed, redrawn);
    QCOMPARE(shell.form->clockPicture(7)->picture().toImage(),
             Artwork::digit(nextShown.at(7).digitValue()).toImage());
}

// Hidden in the tray the clock does not wake the program every second; shown
// again, it tells the time at once and turns on.
void TestForm1::clockRestsInTheTray()
{
    // The clock starts at 09:05:07. Five seconds hidden make 09:05:12 on restoring, and the next
    // tick makes 09:05:13.
    Shell shell(QByteArray(""), QDateTime(NineOFive.date(), QTime(9, 5, 7)));
    shell.start();
    shell.form->minimiseToTray();
    shell.clock.advance(5000);
    // An interval of 0 means that the timer is switched off, so the digits stay at the time of
    // hiding although five seconds have passed.
    QCOMPARE(shell.form->clockTimer()->interval(), 0);
    QCOMPARE(shell.form->clockDigits(), QStringLiteral("09:05:07"));

    shell.form->restoreFromTray();
    // Checked before the clock moves again: restoring itself has to read the time, or the old
    // digits would stay until the next tick.
    QCOMPARE(shell.form->clockDigits(), QStringLiteral("09:05:12"));
    shell.clock.advance(1000);
    QCOMPARE(shell.form->clockDigits(), QStringLiteral("09:05:13"));
    QCOMPARE(shell.form->clockTimer()->interval(), 1000);

    // Minimising through the window state is tried as well. Three seconds after 09:05:13 the
    // window must show 09:05:16 as soon as it is back, again without a tick.
    shell.form->showMinimized();
    shell.clock.advance(3000);
    shell.form->showNormal();
    QCOMPARE(shell.form->clockDigits(), QStringLiteral("09:05:16"));
}

void TestForm1::dateChangeRebuildsOncePerDay()
{
    Shell shell(QByteArray(""), QDateTime(QDate(2026, 3, 10), QTime(23, 59, 58)));
    // Attached before start(), because the first newDay signal is sent during it.
    QSignalSpy rebuilds(shell.life->dayClock(), &DayClock::newDay);
    // A line is logged before each change of day, so that an empty log afterwards proves it was
    // cleared and not just never filled.
    shell.log.addLine(QStringLiteral(":铃声播放成功！"));
    shell.start();
    QCOMPARE(rebuilds.count(), 1); // the first caption builds today's schedule
    QCOMPARE(rebuilds.at(0).at(0).toDate(), QDate(2026, 3, 10));
    QVERIFY(shell.log.text().isEmpty());

    shell.log.addLine(QStringLiteral(":铃声播放成功！"));
    shell.clock.advance(1000); // 23:59:59
    // Still the same date one second before midnight: no rebuild, and the log keeps its line.
    QCOMPARE(rebuilds.count(), 1);
    QVERIFY(!shell.log.text().isEmpty());

    // The date turns to 11 March. The caption, the signal and the emptied log must all follow from
    // this one tick.
    shell.clock.advance(1000); // midnight
    QCOMPARE(shell.control<QLabel>(QStringLiteral("Label13"))->text(),
             QStringLiteral("2026/3/11 星期三"));
    QCOMPARE(rebuilds.count(), 2);
    QCOMPARE(rebuilds.at(1).at(0).toDate(), QDate(2026, 3, 11));
    QVERIFY(shell.log.text().isEmpty());

    // A whole hour of the new day passes without another rebuild, since the date has not changed
    // again.
    shell.clock.advance(3600 * 1000);
    QCOMPARE(rebuilds.count(), 2);
}

void TestForm1::controlPanelToggle()
{
    Shell shell;
    shell.start();
    Form1 &form = *shell.form;
    // Kept to check that closing the panel brings the window back exactly here, so that opening
    // and closing do not make it wander.
    const QPoint start = form.pos();
    // Widths are compared in fifteenths of a pixel: 7065 / 15 is 471 pixels closed, and 10440 / 15
    // below is 696 pixels open.
    QCOMPARE(form.width() * 15, 7065);
    auto *command17 = shell.control<QPushButton>(QStringLiteral("Command17"));
    const QList<QWidget *> frames{shell.control(QStringLiteral("Frame2")),
                                  shell.control(QStringLiteral("Frame4")),
                                  shell.control(QStringLiteral("Frame6"))};

    QTest::mouseClick(command17, Qt::LeftButton);
    QCOMPARE(form.width() * 15, 10440);
    // Opening the panel also moves the window left by PanelShift. The position is polled because a
    // window manager may carry out a move with some delay.
    QTRY_COMPARE(form.pos(), start - QPoint(Form1::PanelShift, 0));
    QCOMPARE(command17->text(), QStringLiteral("<<控制面板<<"));
    for (const QWidget *frame : frames)
        QVERIFY(frame->isVisible());

    QTest::mouseClick(command17, Qt::LeftButton);
    QCOMPARE(form.width(), Form1::ClosedWidth);
    // The shift is taken back in full, giving the position from before the first click.
    QTRY_COMPARE(form.pos(), start);
    QCOMPARE(command17->text(), QStringLiteral(">>控制面板>>"));
    for (const QWidget *frame : frames)
        QVERIFY(!frame->isVisible());
}

void TestForm1::exitQuestion_data()
{
    QTest::addColumn<int>("exitMode");
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");

    QTest::newRow("asked, no") << 1 << Prompter::Answer::No << true << false;
    QTest::newRow("asked, yes") << 1 << Prompter::Answer::Yes << true << true;
    // This row and the next queue a No that must go unused: the window closes all the same, which
    // shows that modes 8 and 4 skip the question.
    QTest::newRow("countdown open") << 8 << Prompter::Answer::No << false << true;
    QTest::newRow("countdown ran out") << 4 << Prompter::Answer::No << false << true;
}

void TestForm1::exitQuestion()
{
    QFETCH(int, exitMode);
    QFETCH(Prompter::Answer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    Shell shell;
    shell.start();
    shell.form->minimiseToTray(); // the tray icon must go with the program
    // A plain show() brings the window back without taking the icon away, as restoreFromTray()
    // would. Window and icon are then both there, and the exit must remove both.
    shell.form->show();
    shell.state.ExitMode = qint16(exitMode);
    shell.prompter.answers.enqueue(answer);
    // Both signals must be sent once when the program really closes, and not at all when the
    // operator answers No.
    QSignalSpy unloaded(shell.life.get(), &ProgramLife::unloaded);
    QSignalSpy released(shell.life.get(), &ProgramLife::aboutToExit);

    // close() returns whether the window accepted the request, so a No has to come back as false.
    QCOMPARE(shell.form->close(), closes);

    // The prompter records what it was asked, so an empty record shows that no question was put.
    QCOMPARE(shell.prompter.shown.size(), asked ? 1 : 0);
    if (asked) {
        const ScriptedPrompter::Shown &question = shell.prompter.shown.first();
        QCOMPARE(question.text, QStringLiteral("真的要关闭Zorvane音乐打铃系统吗."));
        QCOMPARE(question.title, QStringLiteral("确定"));
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
    }
    QCOMPARE(unloaded.count(), closes ? 1 : 0);
    QCOMPARE(released.count(), closes ? 1 : 0);
    QCOMPARE(shell.form->isVisible(), !closes);
    QCOMPARE(shell.form->tray()->isInTray(), !closes);
    // A stop among the player's calls belongs to the exit alone; after a No the music must go on.
    QCOMPARE(shell.player.calls.contains(QStringLiteral("stop")), closes);

    // Answered No, everything runs on: the clock still ticks.
    if (!closes) {
        QCOMPARE(shell.form->clockTimer()->interval(), 1000);
        shell.clock.advance(1000);
        QCOMPARE(shell.form->clockDigits(), QStringLiteral("09:05:08"));
    }
}

void TestForm1::exitClosesWindowsInOrder()
{
    Shell shell;
    shell.start();
    QStringList closed;
    // Writes down the name of each watched object as its close event arrives. Returning false lets
    // the event go on, so the windows close as usual.
    struct Recorder : QObject
    {
        QStringList *closed;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                closed->append(watched->objectName());
            return false;
        }
    } recorder;
    recorder.closed = &closed;
    std::vector<std::unique_ptr<QWidget>> windows;
    // Registered out of order; the log window is hidden but loaded.
    OpenWindows &open = shell.form->openWindows();
    // Holds the addresses of the members, so the loop can create a window and enter it in its
    // place. The order differs from the expected one, so the closing order cannot simply come from
    // that of registering.
    const std::pair<const char *, QPointer<QWidget> *> held[] = {
        {"view", &open.planManager},  {"about", &open.about},     {"error", &open.errorLog},
        {"inpu", &open.recordEditor}, {"bellsetup", &open.setup}, {"colsew", &open.countdown}};
    for (const auto &[name, member] : held) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setObjectName(QLatin1String(name));
        windows.back()->installEventFilter(&recorder);
        // qstrcmp() gives 0 for equal names, so just the log window is left unshown.
        // QWidget::close() sends a close event to a hidden window too, so it still has to appear
        // in the list.
        if (qstrcmp(name, "error") != 0)
            windows.back()->show();
        *member = windows.back().get();
    }
    // The tray menu's window is not in the table, because the form makes it itself.
    shell.form->menuForm()->installEventFilter(&recorder);
    // The main window has no recorder. Its unloaded signal adds the name instead, and has to come
    // after the others have closed.
    connect(shell.life.get(), &ProgramLife::unloaded, this,
            [&] { closed.append(QStringLiteral("Form1")); });
    // Mode 8 skips the closing question, so no answer has to be queued.
    shell.state.ExitMode = 8;

    QVERIFY(shell.form->close());
    QCOMPARE(closed, QStringList({"error", "colsew", "bellsetup", "about", "inpu", "view",
                                  "meumform", "Form1"}));
}

void TestForm1::startupWithoutCsSection()
{
    // The file has a section, but not [cs], so this is neither an empty file nor an empty folder.
    Shell shell(QByteArray("[other]\r\nkey=value\r\n"));
    // The spies are set before start(), since the options are acted on while starting.
    QSignalSpy autorun(shell.life.get(), &ProgramLife::setautorun);
    QSignalSpy silent(shell.life.get(), &ProgramLife::silentsounds);
    shell.start();
    // Missing keys are written in this order. Three of them get an empty value, not 0, and an
    // empty value does not switch anything on: the counts of both signals below stay at 0.
    QCOMPARE(shell.sectionLines("cs"), QStringList({"colsej=0", "zdir=0", "sequence=0",
                                                    "auto=", "csound=", "min=0", "volumecon="}));
    // Sections the program does not use have to survive the writing of its own.
    QCOMPARE(shell.sectionLines("other"), QStringList{"key=value"});
    QCOMPARE(shell.state.ShutdownAfterPlan, 0);
    QCOMPARE(shell.state.IncludeSubfolders, 0);
    QCOMPARE(shell.state.PlayInOrder, 0);
    QCOMPARE(autorun.count(), 0);
    QCOMPARE(silent.count(), 0);
    QVERIFY(shell.form->isVisible());
}

void TestForm1::startHidden_data()
{
    QTest::addColumn<QByteArray>("min");
    QTest::addColumn<bool>("hidden");
    // What the ini must hold after the start. A value equal to 1 is left as it was written, so 1.0
    // stays 1.0, while an empty value or a word is replaced by 0.
    QTest::addColumn<QString>("stored");

    QTest::newRow("1") << QByteArray("1") << true << "min=1";
    QTest::newRow("1.0 is numerically 1") << QByteArray("1.0") << true << "min=1.0";
    QTest::newRow("0") << QByteArray("0") << false << "min=0";
    QTest::newRow("empty") << QByteArray("") << false << "min=0";
    QTest::newRow("not a number") << QByteArray("yes") << false << "min=0";
}

void TestForm1::startHidden()
{
    QFETCH(QByteArray, min);
    QFETCH(bool, hidden);
    QFETCH(QString, stored);
    Shell shell("[cs]\r\nmin=" + min + "\r\n");
    shell.start();
    // Hidden window and tray icon go together: a hidden start without an icon would leave no way
    // to bring the window up.
    QCOMPARE(shell.form->isHidden(), hidden);
    QCOMPARE(shell.form->tray()->isInTray(), hidden);
    if (hidden)
        QCOMPARE(shell.form->tray()->tip(), RunningTip + QStringLiteral("版本:2.0.3"));
    QVERIFY(shell.sectionLines("cs").contains(stored));
    // A hidden start must not be remembered as a minimised state, so that restoring later gives a
    // normal window.
    QCOMPARE(shell.form->LastState, Qt::WindowStates(Qt::WindowNoState));
}

void TestForm1::startupGivesPlayerItsSettings_data()
{
    QTest::addColumn<QByteArray>("volumecon");
    QTest::addColumn<bool>("on");

    QTest::newRow("on") << QByteArray("1") << true;
    QTest::newRow("1.0") << QByteArray("1.0") << true;
    QTest::newRow("off") << QByteArray("0") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestForm1::startupGivesPlayerItsSettings()
{
    QFETCH(QByteArray, volumecon);
    QFETCH(bool, on);
    Shell shell("[cs]\r\nvolumecon=" + volumecon + "\r\n");
    // A value that start-up does not set, so the 0 checked below must have been written by it.
    shell.state.VolumeControlOn = -1;
    QSignalSpy initvolume(shell.life.get(), &ProgramLife::initvolume);
    shell.start();
    // The whole list is compared, so a further call to the player at start-up, or another order,
    // fails the test.
    QCOMPARE(shell.player.calls,
             QStringList({"setStartupOptions(true,true)", "setFile()", "setRepeatCount(1)"}));
    // Stays 0 in all the rows, even with volumecon=1. The option is passed on as the argument of
    // initvolume, where 1 and 1.0 count as on, and 0 and empty as off.
    QCOMPARE(shell.state.VolumeControlOn, 0);
    QCOMPARE(initvolume.count(), 1);
    QCOMPARE(initvolume.at(0).at(0).toBool(), on);
}

void TestForm1::trayMenuEntries()
{
    Shell shell;
    shell.start();
    const QMenu *mnu = shell.form->menuForm()->mnu();
    QCOMPARE(mnu->objectName(), QStringLiteral("mnu"));
    QCOMPARE(mnu->title(), QStringLiteral("菜"));
    QStringList entries;
    // Each entry becomes one text of name and caption, with a dash for a separator, so names,
    // captions and order are checked in a single comparison.
    for (const QAction *action : mnu->actions())
        entries << action->objectName() + QLatin1Char('=') +
                       (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries,
             QStringList({"errora=系统日志", "setupa=铃声设置", "guana=计划管理",
                          "checka=无人值守检查", "xian4=-", "huana=显示主界面", "pausea=暂停",
                          "xian2=-", "auboing=关于本软件", "exitsoft=退出系统"}));
    // The pause entry carries a tick that shows the state of the bells, so it has to be checkable.
    QVERIFY(shell.form->menuForm()->entry(QStringLiteral("pausea"))->isCheckable());

    QStringList weekdays;
    for (const QAction *action : shell.form->menuForm()->lingshi()->actions())
        weekdays << action->objectName() + QLatin1Char('=') + action->text();
    QCOMPARE(weekdays, QStringList({"xinqi1=调至星期一", "xinqi2=调至星期二", "xinqi3=调至星期三",
                                    "xinqi4=调至星期四", "xinqi5=调至星期五", "xinqi6=调至星期六",
                                    "xinqi7=调至星期天"}));
    QSignalSpy switched(shell.form->menuForm(), &TrayMenuWindow::lingshidiao);
    // The menu begins with Monday and ends with Sunday, but Sunday is sent as 1 and not as 7. The
    // number therefore cannot be taken from the place in the menu.
    shell.form->menuForm()->lingshi()->actions().last()->trigger();
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).value<qint16>(), qint16(1));
    QCOMPARE(switched.at(0).at(1).toString(), QStringLiteral("星期天"));
}

void TestForm1::trayMenuActions()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    TrayMenuWindow *menus = form->menuForm();
    QSignalSpy error(form, &Form1::errorRequested);
    QSignalSpy setup(form, &Form1::bellsetupRequested);
    QSignalSpy view(form, &Form1::viewRequested);
    QSignalSpy pause(form, &Form1::pauseresume);

    menus->entry(QStringLiteral("errora"))->trigger();
    QCOMPARE(error.count(), 1);

    // Set to another page first, to show that the tray entry chooses page 1 itself and does not
    // open the page used last.
    shell.state.SetupPage = 3;
    menus->entry(QStringLiteral("setupa"))->trigger();
    QCOMPARE(shell.state.SetupPage, qint16(1));
    QCOMPARE(setup.count(), 1);
    QCOMPARE(setup.at(0).at(0).toBool(), false); // modeless

    menus->entry(QStringLiteral("guana"))->trigger();
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.at(0).at(0).toBool(), false);

    QAction *pausea = menus->entry(QStringLiteral("pausea"));
    // Triggering a checkable action flips its tick at once, so the unticked state below means that
    // the form put it back. Otherwise the menu would show a pause that nobody had carried out.
    pausea->trigger();
    QCOMPARE(pause.count(), 1);
    QVERIFY(!pausea->isChecked()); // the tick is the bells' state, set by pausing itself

    menus->entry(QStringLiteral("auboing"))->trigger();
    QVERIFY(form->openWindows().about.data());
    QVERIFY(form->openWindows().about->isVisible());

    // Leaving through the tray must go through the same question as closing the window, and a No
    // keeps the window open.
    shell.prompter.answers.enqueue(Prompter::Answer::No);
    menus->entry(QStringLiteral("exitsoft"))->trigger();
    QCOMPARE(shell.prompter.shown.size(), 1);
    QVERIFY(form->isVisible());
}

void TestForm1::panelButtons()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    // The buttons lie on the control panel, which is hidden after the start. They have to be
    // visible for the mouse clicks to reach them.
    form->toggleControlPanel();
    QSignalSpy setup(form, &Form1::bellsetupRequested);
    QSignalSpy view(form, &Form1::viewRequested);
    QSignalSpy pause(form, &Form1::pauseresume);

    // Three buttons open the same settings window and differ only in the page they store in
    // SetupPage.
    const struct
    {
        const char *button;
        qint16 page;
    } pages[] = {{"Command3", 1}, {"Command18", 2}, {"Command19", 3}};
    for (const auto &page : pages) {
        QTest::mouseClick(shell.control<QPushButton>(QLatin1String(page.button)), Qt::LeftButton);
        // The page is stored in the shared state and not passed with the signal, so it has to be
        // set by the time the window is asked for.
        QCOMPARE(shell.state.SetupPage, page.page);
        QCOMPARE(setup.last().at(0).toBool(), true); // modal
    }
    QCOMPARE(setup.count(), 3);

    QTest::mouseClick(shell.control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(view.count(), 1);
    // The panel asks for a modal window, while the same request from the tray asks for a modeless
    // one.
    QCOMPARE(view.at(0).at(0).toBool(), true);

    QTest::mouseClick(shell.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(pause.count(), 1);
}

void TestForm1::minimiseAndRestore()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    // Plain widgets stand in for the two windows, because restoring only needs the pointers in
    // openWindows().
    QWidget view;
    QWidget countdown;
    view.show();
    countdown.show();
    form->openWindows().planManager = &view;
    form->openWindows().countdown = &countdown;

    QTest::mouseClick(shell.control(QStringLiteral("Image6")), Qt::LeftButton);
    QVERIFY(form->isHidden());
    QVERIFY(form->tray()->isInTray());
    QCOMPARE(form->tray()->tip(), RunningTip);
    QCOMPARE(form->tray()->icon().cacheKey(), form->windowIcon().cacheKey());

    // The signal takes the place of a real click on the icon, which a test cannot make.
    Q_EMIT form->tray()->leftClicked();
    QVERIFY(form->isVisible());
    QVERIFY(!form->isMinimized());
    QVERIFY(!form->tray()->isInTray());
    QVERIFY(!view.isVisible());     // restoring closes the plan manager ...
    QVERIFY(countdown.isVisible()); // ... but not the shutdown countdown

    // Shown: a left click on the icon and "显示主界面" do nothing.
    form->tray()->trayadd(form, form->menuForm()->mnu());
    // The icon was added while the window is showing. Restoring would remove it, so finding it
    // still there proves that the click was ignored.
    Q_EMIT form->tray()->leftClicked();
    QVERIFY(form->tray()->isInTray());

    // Paused bells give the paused tip.
    form->tray()->trayremove();
    // The bell status changes the panel button from 铃声暂停 to 运行, and the next tip must follow the
    // same state.
    shell.form->bellStatus()->showPaused();
    QCOMPARE(shell.control<QPushButton>(QStringLiteral("Command1"))->text(),
             QStringLiteral("运行"));
    // Minimised through its window state and not by the button in the title bar: this way, too,
    // the window has to end up in the tray.
    form->setWindowState(Qt::WindowMinimized);
    QVERIFY(form->isHidden());
    QCOMPARE(form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  已暂停"));
    form->menuForm()->entry(QStringLiteral("huana"))->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(!form->tray()->isInTray());
}

void TestForm1::firstStartWritesDefaultBells()
{
    // A null array gives a folder without any bell.ini, which is what marks a first start here.
    Shell shell{QByteArray()}; // empty program folder
    shell.start();
    const QString music = shell.dir.filePath(QStringLiteral("music"));
    for (int n = 1; n <= 10; ++n) {
        // Each default bell needs all its parts: the sound file, its name in [bellname], its path
        // in [music] and its tick in [bell]. The window and the bell table must then show what was
        // written.
        QVERIFY2(QFile::exists(music + QLatin1Char('/') + DefaultBells::fileName(n)),
                 qPrintable(DefaultBells::fileName(n)));
        QCOMPARE(shell.settings->readini(QStringLiteral("bellname"),
                                         QStringLiteral("bellname%1").arg(n)),
                 DefaultBells::name(n));
        QCOMPARE(shell.settings->readini(QStringLiteral("music"), QStringLiteral("bell%1").arg(n)),
                 DefaultBells::relativePath(n));
        QCOMPARE(shell.settings->readini(QStringLiteral("bell"), QStringLiteral("bell%1").arg(n)),
                 QStringLiteral("1"));
        QCOMPARE(shell.control<QPushButton>(QStringLiteral("Command%1").arg(n + 3))->text(),
                 DefaultBells::name(n));
        QVERIFY(shell.control<QCheckBox>(QStringLiteral("cc%1").arg(n))->isChecked());
        // The ini holds a relative path. The table has to turn it into one that can be found from
        // wherever the test is running.
        QVERIFY(QFile::exists(shell.bells.path(n)));
    }
    // Writing the bells must not keep the [cs] defaults from being written as well.
    QCOMPARE(shell.sectionLines("cs").first(), QStringLiteral("colsej=0"));
}

void TestForm1::existingBellsAreKept()
{
    // One bell named is the operator's set-up: nothing is added to it.
    Shell shell(QByteArray("[cs]\r\nmin=0\r\n[bellname]\r\nbellname1=\xc9\xcf\xbf\xce\r\n"));
    shell.start();
    // No music folder means that no sound files were made, and the empty name of bell 2 means that
    // the gaps in the list were left alone.
    QVERIFY(!QFileInfo::exists(shell.dir.filePath(QStringLiteral("music"))));
    QCOMPARE(shell.settings->readini(QStringLiteral("bellname"), QStringLiteral("bellname2")),
             QString());
    // The four bytes in the file come back as two characters, so the ini is read in a double-byte
    // Chinese encoding and not as UTF-8.
    QCOMPARE(shell.control<QPushButton>(QStringLiteral("Command4"))->text(),
             QStringLiteral("上课"));

    // Options but no bell name and no bell file: a first start cut short
    // before its bells were written. This start writes them.
    Shell cut(QByteArray("[cs]\r\ncolsej=0\r\nzdir=0\r\nsequence=0\r\n"));
    // The [cs] section alone does not count as a finished set-up, so all ten bells have to be
    // there after this start.
    cut.start();
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(cut.control<QPushButton>(QStringLiteral("Command%1").arg(n + 3))->text(),
                 DefaultBells::name(n));
    QVERIFY(QFileInfo::exists(cut.dir.filePath(QStringLiteral("music"))));
}

void TestForm1::bellTickWritesThrough()
{
    Shell shell("[bell]\r\nbell3=1\r\n[bellname]\r\nbellname3=Third\r\n");
    shell.start();
    shell.form->toggleControlPanel();
    auto *cc3 = shell.control<QCheckBox>(QStringLiteral("cc3"));
    QVERIFY(cc3->isChecked());
    // Bell 3 is on Command6, by the rule of n + 3.
    QCOMPARE(shell.control<QPushButton>(QStringLiteral("Command6"))->text(),
             QStringLiteral("Third"));

    QTest::mouseClick(cc3, Qt::LeftButton);
    QVERIFY(!cc3->isChecked());
    // The click has to reach both places at once: the ini file, for the next start, and the bell
    // table, which decides whether the bell may ring in today's plan.
    QVERIFY(shell.sectionLines("bell").contains(QStringLiteral("bell3=0")));
    QVERIFY(!shell.bells.allowInPlan(3));

    QTest::mouseClick(cc3, Qt::LeftButton);
    QVERIFY(shell.sectionLines("bell").contains(QStringLiteral("bell3=1")));
    QVERIFY(shell.bells.allowInPlan(3));
}

void TestForm1::bellButtonPlaysEvenWhenUnticked()
{
    // The tick is off, but a file is set: the tick only governs the plan, and the button must work
    // without it.
    Shell shell("[bell]\r\nbell3=0\r\n[music]\r\nbell3=/sounds/third.wav\r\n");
    shell.start();
    shell.form->toggleControlPanel();
    QVERIFY(!shell.control<QCheckBox>(QStringLiteral("cc3"))->isChecked());
    QSignalSpy plays(shell.form.get(), &Form1::playitem);
    QTest::mouseClick(shell.control<QPushButton>(QStringLiteral("Command6")), Qt::LeftButton);
    // The spy sees the request to play, not the playing itself, so the sound file need not exist.
    QCOMPARE(plays.count(), 1);
    QCOMPARE(plays.at(0),
             QVariantList({QStringLiteral("/sounds/third.wav"), QString(), 1000, 100}));
}

void TestForm1::filePlay_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("chosen") << "/music/song.mp3";
    // An empty name is what a cancelled dialog gives back, and it must not lead to a request to
    // play.
    QTest::newRow("cancelled") << "";
}

void TestForm1::filePlay()
{
    QFETCH(QString, chosen);
    Shell shell;
    shell.start();
    shell.form->toggleControlPanel();
    // Queued before the click, since the dialog is answered while the click is still being
    // handled.
    shell.prompter.files.enqueue(chosen);
    QSignalSpy plays(shell.form.get(), &Form1::playitem);

    QTest::mouseClick(shell.control<QPushButton>(QStringLiteral("Command14")), Qt::LeftButton);

    QCOMPARE(shell.prompter.shown.size(), 1);
    const ScriptedPrompter::Shown &dialog = shell.prompter.shown.first();
    QCOMPARE(dialog.kind, QStringLiteral("openFile"));
    // The filter is a list of pairs divided by bars, a caption followed by its patterns, and the
    // first pair covers all the types.
    QCOMPARE(dialog.filter,
             QStringLiteral("音乐文件(所有类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|"
                            "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.midi)|*.mid;*.midi|"
                            "Windows Media文件(*.wma;*.asf)|*.wma;*.asf|"
                            "播放列表文件(*.m3u;*.wax)|*.m3u;*.wax"));
    // The dialog opens in the music folder below the program's own, given as an absolute path so
    // that the current directory plays no part.
    QCOMPARE(dialog.initialFolder,
             QDir(shell.dir.path()).absolutePath() + QStringLiteral("/music"));
    if (chosen.isEmpty()) {
        QCOMPARE(plays.count(), 0);
    } else {
        QCOMPARE(plays.count(), 1);
        // The chosen path is passed on unchanged, with the same other arguments as a bell button
        // sends.
        QCOMPARE(plays.at(0), QVariantList({chosen, QString(), 1000, 100}));
    }
    // The name must be empty again after either outcome, so that a choice cannot carry over to the
    // next opening.
    QVERIFY(shell.form->fileDialog().fileName.isEmpty());
    QVERIFY(shell.log.text().isEmpty());
}

void TestForm1::stopPlay_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("playing") << int(MediaPlayer::Playing) << true;
    QTest::newRow("idle") << int(MediaPlayer::Stopped) << false;
}

void TestForm1::stopPlay()
{
    QFETCH(int, state);
    QFETCH(bool, stopped);
    Shell shell;
    shell.start();
    shell.form->toggleControlPanel();
    // Starting has already made calls to the player, so the list is emptied to leave just what the
    // button causes.
    shell.player.calls.clear();
    shell.player.state = state;
    QTest::mouseClick(shell.control<QPushButton>(QStringLiteral("Command15")), Qt::LeftButton);
    // A stop is sent only while something is playing; otherwise the player must not be called at
    // all.
    QCOMPARE(shell.player.calls, stopped ? QStringList{"stop"} : QStringList());
}

void TestForm1::aboutWindow()
{
    Shell shell;
    shell.start();
    QTest::mouseClick(shell.control(QStringLiteral("Label14")), Qt::LeftButton);
    // The cast gives null for a window of another class, so the next check covers both the type
    // and the existence.
    auto *about = qobject_cast<AboutWindow *>(shell.form->openWindows().about.data());
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    QStringList texts;
    for (const QLabel *label : about->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Zorvane音乐打铃系统")));
    QVERIFY(texts.contains(QStringLiteral("版本:2.0.3")));

    // The click may delete the window, which would leave the plain pointer dangling. The guard
    // turns null in that case, and the last check accepts a deleted window as well as a hidden
    // one.
    QPointer<AboutWindow> guard(about);
    // Clicks on a label and not on the window's own surface, so a click on its contents has to
    // close it as well.
    QTest::mouseClick(about->findChildren<QLabel *>().last(), Qt::LeftButton);
    QTRY_VERIFY(!guard || !guard->isVisible());
}

void TestForm1::dragByTitleBar()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    // The window has no frame, so these controls have to do the work of a title bar: the picture
    // and the text lying on it.
    for (const char *name : {"Image3", "Label5"}) {
        QWidget *handle = shell.control(QLatin1String(name));
        const QPoint before = form->pos();
        // Pressed at (100, 10) and moved to (140, 30), the window has to follow by the difference,
        // (40, 20).
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, 10));
        QTest::mouseMove(handle, QPoint(140, 30));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(140, 30));
        // Polled, because a window manager may carry out the move later. The position is taken
        // again for each handle, so the second drag is measured from where the first one ended.
        QTRY_COMPARE(form->pos(), before + QPoint(40, 20));
    }
    // Other buttons do not drag.
    const QPoint before = form->pos();
    QWidget *title = shell.control(QStringLiteral("Image3"));
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(100, 10));
    QTest::mouseMove(title, QPoint(150, 40));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(150, 40));
    // Compared at once with the position before the press: after the right button there must be no
    // move to wait for.
    QCOMPARE(form->pos(), before);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
