/*
 * Opens the program's windows over one prepared bell day and checks, in Chinese and in English,
 * the texts they show, the names of their controls, the Tab order and the messages behind them. A
 * row names a window; Windows::open() builds it through create(), shows it and keeps it, and the
 * test then reads its widgets. Each case makes a Language before a Windows, so that texts set
 * while a window is being built are already in that language. Rows and create() are tied together
 * by plain strings, so a new window needs a branch there as well as its rows. On request
 * screenshots() saves pictures of the same windows.
 */
#include "languagefixture.h"
#include "schedulerfixture.h"

#include "app/aboutwindow.h"
#include "app/bellapplication.h"
#include "app/colsewwindow.h"
#include "app/controlpanel.h"
#include "app/emergencywindow.h"
#include "app/errorwindow.h"
#include "app/form1.h"
#include "app/lookaheaddialog.h"
#include "app/programlife.h"
#include "app/unattendedcheckwindow.h"
#include "common/appstate.h"
#include "data/calendarfile.h"
#include "options/calendareditor.h"
#include "options/calendarimportdialog.h"
#include "options/datedholidaydialog.h"
#include "options/emergencysettingsdialog.h"
#include "options/exchangeddaydialog.h"
#include "plans/recordentry.h"
#include "playback/mediainfo.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/daypreview.h"
#include "scheduler/emergencysignal.h"
#include "scheduler/todayschedule.h"
#include "system/desktopeventsounds.h"
#include "ui/accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Monday 14 December 2026, 7:00.
const QDateTime Morning(QDate(2026, 12, 14), QTime(7, 0), Qt::UTC);

// Names the school typed: they are shown as typed in every language.
const QStringList Entered{QStringLiteral("作息"), QStringLiteral("寒假"), QStringLiteral("上课"),
                          QStringLiteral("元旦")};

// The windows outside the main window, tray and plan/settings windows, each
// over a bell day with a plan, a bell and a holiday the school entered.
struct Windows
{
    // The declaration order of the members decides the order of construction: day comes first
    // because signal and editor take parts of it, and signalPlayer stands before signal, which is
    // given its address.
    Windows()
        : day(Morning), signal(day.context, &signalPlayer, day.tree.root(), nullptr),
          editor(day.database, day.prompter)
    {
        // The plan in force. The record below belongs to it, and the look-ahead and message cases
        // ask for it by this name.
        day.setCurrentPlan(QStringLiteral("作息"));
        day.setBell(1, QStringLiteral("上课"), day.soundFile(QStringLiteral("music/上课.wav")),
                    true);
        // Weekday 2 is Monday, so 2 to 6 are Monday to Friday. Seen from Morning, a Monday at
        // 7:00, the bell is still 50 minutes away, while a Saturday has no record at all, which
        // shownAndLogged() relies on.
        day.addRecord(QStringLiteral("作息"), QStringLiteral("7:50:00"), QStringLiteral("bell1"),
                      {2, 3, 4, 5, 6});
        // The dates carry no year, so the holiday comes back every year: 1 February 2027 falls
        // into it, which is what the "look-ahead" message expects.
        day.addHoliday(QStringLiteral("寒假"), QStringLiteral("1月20日"),
                       QStringLiteral("2月20日"));
    }

    // Builds and shows the named window. The fixture keeps ownership, so the returned pointer is
    // good until the next open() or the end of this Windows.
    QWidget *open(const QString &name)
    {
        window = create(name);
        if (auto *emergency = qobject_cast<EmergencyWindow *>(window.get()))
            emergency->open(EmergencySignal::controlPanelSource()); // sized to its texts
        else
            window->show();
        return window.get();
    }

    // Turns a row's window name into a window that is not shown yet. The names are compared
    // exactly, and each window gets pointers or references into this fixture, so it must not
    // outlive it.
    std::unique_ptr<QWidget> create(const QString &name)
    {
        if (name == QLatin1String("main window")) {
            // Started as the program starts it, over a day with a bell to come.
            day.state.VersionText = versionText(); // as the program sets it at start
            // The scheduler is started before the form is made and joined to it further down; the
            // pointer is needed only for that.
            BellScheduler *scheduler = &day.startScheduler();
            auto form = std::make_unique<Form1>(day.context, &day.bells);
            // ProgramLife gets the bare address of the form. Returning the form moves only its
            // ownership into the window member, so the address stays right.
            life = std::make_unique<ProgramLife>(day.context, form.get(), &day.bells);
            // Connected before life->start(), so that whatever the start signals already finds its
            // receivers.
            BellApplication::connectBellDay(form.get(), life->dayClock(), scheduler);
            life->start();
            return form;
        }
        if (name == QLatin1String("control panel")) {
            // The panel is built inside a plain window of 240 by 500, and that outer window is
            // what the tests walk through as the top widget.
            auto panelWindow = std::make_unique<QWidget>();
            panelWindow->resize(240, 500);
            auto *panel = new ControlPanel(panelWindow.get(), 10, 212, day.context, &day.bells);
            panel->showBells(0);
            panel->setVisible(true);
            return panelWindow;
        }
        if (name == QLatin1String("log"))
            return std::make_unique<ErrorWindow>(&day.log);
        // A fixed version is enough, as the row for this window looks for the program's title and
        // not for the number.
        if (name == QLatin1String("about"))
            return std::make_unique<AboutWindow>(QStringLiteral("1.0.0"));
        // Uses the fixture's own default-built schedule and not the list that a started scheduler
        // would make for the day.
        if (name == QLatin1String("countdown"))
            return std::make_unique<ColsewWindow>(day.context, &schedule);
        // The signal is requested before the window exists, so the window is constructed over a
        // signal that is already sounding; open() then brings it up through
        // EmergencyWindow::open() instead of show().
        if (name == QLatin1String("emergency")) {
            // A drill sounding: its name, start and source are shown.
            signal.request(SignalKind::Lockdown, true, EmergencySignal::controlPanelSource());
            return std::make_unique<EmergencyWindow>(&signal);
        }
        if (name == QLatin1String("emergency settings"))
            return std::make_unique<EmergencySettingsDialog>(&day.settings, &day.prompter);
        if (name == QLatin1String("unattended check")) {
            // This bell day checked, with the machine's answers given.
            UnattendedCheck::Environment environment;
            // Both folders and the autostart path below lie in the fixture's own tree, so the
            // result does not depend on how the machine running the test is set up.
            environment.root = day.tree.root();
            environment.programFolder = day.tree.root();
            environment.autostartFile = day.tree.root() + QStringLiteral("/bell.desktop");
            environment.user = QStringLiteral("teacher");
            environment.now = Morning;
            // The three questions to the machine are answered by fixed functions, for the same
            // reason: sound output, logon and timing rights differ from one machine to the next.
            environment.soundOutput = [] { return QString(); };
            environment.autologon = [] { return QString(); };
            environment.timelyRights = [] { return QStringLiteral("SCHED_RR 1"); };
            // The window gets a function and not a finished result, so it can run the check again.
            // The environment is captured by value because the local one is gone once create()
            // returns.
            return std::make_unique<UnattendedCheckWindow>(
                [environment] { return UnattendedCheck(environment).run(); });
        }
        // The dialog starts from Monday 14 December 2026, so its "tomorrow" is Tuesday the 15th,
        // the date that the windows() row expects.
        if (name == QLatin1String("look-ahead"))
            return std::make_unique<LookAheadDialog>(day.database, QStringLiteral("作息"),
                                                     Morning.date(), nullptr, &day.bells);
        if (name == QLatin1String("dated holiday"))
            return std::make_unique<DatedHolidayDialog>(editor, 2027);
        // 7 February 2027 is a Sunday.
        if (name == QLatin1String("exchanged day"))
            return std::make_unique<ExchangedDayDialog>(editor, QDate(2027, 2, 7));
        // The contents are filled in by hand as if a file had been read, so the dialog is tested
        // without CalendarFile::parse().
        if (name == QLatin1String("calendar import")) {
            CalendarFile::Contents contents;
            contents.ok = true;
            CalendarFile::Event off;
            off.name = QStringLiteral("元旦");
            // First and last are the same date for an event of a single day.
            off.first = off.last = QDate(2027, 1, 1);
            off.line = 4;
            // A copy of the day off, so the working day keeps its name; kind, dates, line and
            // weekday are then replaced. 3 January 2027 is a Sunday, worked here by Monday's plan.
            CalendarFile::Event work = off;
            work.kind = CalendarFile::Event::Kind::Workday;
            work.first = work.last = QDate(2027, 1, 3);
            work.line = 9;
            work.weekday = 2; // "按星期一" in its title
            // Given in Chinese, as the source text. The English row expects "Weekday from the
            // title", so the word has to be translated when it is shown and not when it is stored.
            work.weekdayFrom = QStringLiteral("标题");
            contents.events = {off, work};
            contents.passedOver = 1;
            return std::make_unique<CalendarImportDialog>(contents, 2,
                                                          editor.defaultWeekdayReason());
        }
        // Ends the whole run, so a misspelt name in a row cannot pass unnoticed.
        qFatal("no window %s", qPrintable(name));
    }

    // Members are destroyed from the last to the first: life lets go of the form, then the window
    // goes, and only then the schedule, editor, signal and day that the windows point into. Moving
    // a member changes this order and can leave a window with dangling pointers.
    SchedulerFixture day;
    FakeMediaPlayer signalPlayer;
    EmergencySignal signal;
    CalendarEditor editor;
    TodaySchedule schedule;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ProgramLife> life; // the main window's start and exit: goes first
};

} // namespace

// The windows speak English with --lang en and show the program's own
// Chinese texts unchanged with --lang zh_CN; every control has a name that a
// screen reader reads, and the logic's messages follow the language too.
class TestWindowLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name ending in _data and runs it once for
    // each row added there. screenshots() has no such partner and runs once.
    void windows_data();
    void windows();
    void namesAndTabOrder_data();
    void namesAndTabOrder();
    void messages_data();
    void messages();
    void shownAndLogged_data();
    void shownAndLogged();
    void screenshots();

private:
    static QString message(const QString &name, SchedulerFixture &day);
};

// The two text lists of a row are not matched by position and may differ in length. Each entry
// must equal a whole text of the window, with its blanks and its "&", but a list need not name all
// that is shown.
void TestWindowLanguages::windows_data()
{
    // The value goes to Windows::create() as it stands; the row's title only serves the test
    // report.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("chinese"); // texts as the program writes them
    QTest::addColumn<QStringList>("english"); // the same in English
    // Built from the same numbers as the program's version: 1, 2 and 3 would give "1.2.3", which
    // the main window shows behind its label.
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(BELL_VERSION_MAJOR)
                                .arg(BELL_VERSION_MINOR)
                                .arg(BELL_VERSION_PATCH);
    // The blanks around the headings are part of the expected texts, since the comparison is
    // exact. 7:50:00 is the record from the Windows constructor and shows that the day's list was
    // really filled.
    QTest::newRow("main window") << "main window"
                                 << QStringList{"今日播出列表", "播音计划：",
                                                "正在运行",     "状态",
                                                " 播放时间 ",   "         播放音乐        ",
                                                "7:50:00",      "版本:" + version}
                                 << QStringList{
                                        "Today's list", "Plan:",        "Running",
                                        "  State  ",    "   Start    ", "       Sound       ",
                                        "   Stop    ",  "7:50:00",      "Version: " + version};
    // "&" marks the Alt letter of an English button; namesAndTabOrder() checks that these letters
    // do not clash within the window.
    QTest::newRow("control panel")
        << "control panel"
        << QStringList{"手动控制",
                       "文件播放",
                       "停止播放",
                       "系统管理",
                       "临时调用",
                       "计划管理",
                       "节假设置",
                       "主音量",
                       "锁定",
                       "紧急",
                       "勾选允许刻铃声在计划中播放。"}
        << QStringList{"Manual control", "Play &file", "S&top",         "Management", "&Weekday...",
                       "&Plans",         "&Holidays",  "Master volume", "&Lock",      "&Emergency"};
    QTest::newRow("log") << "log" << QStringList{"系统日志"} << QStringList{"System log"};
    QTest::newRow("about") << "about" << QStringList{"Zorvane音乐打铃系统"}
                           << QStringList{"Zorvane Music Bell System"};
    QTest::newRow("countdown") << "countdown"
                               << QStringList{"关闭计算机",
                                              "离关机还有 : ", "今天计划已经执行完毕,要求关机.",
                                              "取消", "消息"}
                               << QStringList{"Shut down the computer",
                                              "Shutting down in: ", "&Cancel"};
    // The drill sounding is a lockdown, while the expected names are those of the evacuation: the
    // window offers its other signals during a drill too.
    QTest::newRow("emergency") << "emergency"
                               << QStringList{"紧急信号", "疏散", "疏散演练", "停止信号",
                                              "信号设置..."}
                               << QStringList{"Emergency signals", "Evacuation", "Evacuation drill",
                                              "&Stop the signal", "Signal se&ttings..."};
    QTest::newRow("emergency settings")
        << "emergency settings"
        << QStringList{"紧急信号设置", "声音文件（空：默认信号音）", "信号最低主音量：", "确定"}
        << QStringList{"Emergency signal settings", "OK", "Cancel"};
    QTest::newRow("unattended check")
        << "unattended check" << QStringList{"无人值守检查", "重新检查", "关闭"}
        << QStringList{"Unattended check", "Check &again", "&Close"};
    // The last text joins several rules: tomorrow's date, its weekday, the plan followed and the
    // number of records. The one record covers weekday 3, Tuesday, hence 1 item.
    QTest::newRow("look-ahead") << "look-ahead"
                                << QStringList{"查看其他日期的播出列表", "明日", "下周一",
                                               "开始时间", "2026/12/15 星期二  按星期二的计划  1项"}
                                << QStringList{"Bells of another day", "&Tomorrow", "Next &Monday",
                                               "Start",
                                               "2026/12/15 Tuesday  Plan of Tuesday  1 item(s)"};
    QTest::newRow("dated holiday")
        << "dated holiday" << QStringList{"增加节假日", "节假日名称：", "确 定", "取 消"}
        << QStringList{"Add a holiday", "Holiday name:", "OK", "Cancel"};
    QTest::newRow("exchanged day")
        << "exchanged day" << QStringList{"增加调休日", "调休日期：", "按星期一", "按星期天"}
        << QStringList{"Add an exchanged day", "As Monday"};
    QTest::newRow("calendar import")
        << "calendar import" << QStringList{"导入日历文件", "导 入",    "节假日",
                                            "调休上班",     "按星期一", "第 9 行  星期取自标题"}
        << QStringList{
               "Import a calendar file",        "&Import", "Holiday", "Working day", "As Monday",
               "Line 9  Weekday from the title"};
}

// Runs the row twice. The Chinese pass has a block of its own, so its windows and then its
// Language are gone before the English ones are made.
void TestWindowLanguages::windows()
{
    QFETCH(QString, window);
    QFETCH(QStringList, chinese);
    QFETCH(QStringList, english);
    {
        const Language language(QStringLiteral("zh_CN"));
        Windows windows;
        // Collected while the fixture still holds the window; the list stays usable on its own
        // afterwards.
        const QStringList texts = shownTexts(windows.open(window));
        for (const QString &text : std::as_const(chinese))
            QVERIFY2(texts.contains(text),
                     qPrintable(text + QLatin1String(" in ") + texts.join(QLatin1String(" / "))));
    }
    const Language language(QStringLiteral("en"));
    Windows windows;
    const QStringList texts = shownTexts(windows.open(window));
    // The bells' names are the school's too (bell.ini's defaults are 铃2 .. 铃10).
    QStringList entered = Entered;
    // Bells are numbered from 1 up to and including BellTable::Count. Their names are read from
    // this bell day, so changed defaults need no change here.
    for (int n = 1; n <= BellTable::Count; ++n)
        entered << windows.day.bells.name(n);
    // This catches what no row lists: a Chinese text left in an English window fails here unless
    // it is a name the school entered. A new control without a translation is therefore found
    // without touching the data.
    const QStringList untranslated = withChinese(texts, entered);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String(" / "))));
    for (const QString &text : std::as_const(english))
        QVERIFY2(texts.contains(text),
                 qPrintable(text + QLatin1String(" in ") + texts.join(QLatin1String(" / "))));
}

// A row lists object names and not the texts shown, so a change of wording does not disturb it. A
// control left out of the list is still checked for its spoken name. The main window and the about
// window have no row here.
void TestWindowLanguages::namesAndTabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("tabOrder"); // some controls, in the order Tab reaches them
    QTest::newRow("control panel")
        << "control panel" << QStringList{"cc1",     "Command4", "Command14",       "Command1",
                                          "Slider1", "Check1",   "CommandEmergency"};
    QTest::newRow("log") << "log" << QStringList{"Text1"};
    QTest::newRow("countdown") << "countdown" << QStringList{"Command1"};
    QTest::newRow("emergency") << "emergency"
                               << QStringList{"signal_evacuate", "drill_evacuate", "stopSignal",
                                              "signalSettings"};
    QTest::newRow("emergency settings")
        << "emergency settings"
        << QStringList{"evacuate_file", "evacuate_browse", "evacuate_on", "evacuate_off",
                       "lockdown_file", "level",           "hotkey"};
    QTest::newRow("unattended check")
        << "unattended check" << QStringList{"checkAgain", "checkClose"};
    QTest::newRow("look-ahead") << "look-ahead"
                                << QStringList{"Date1", "Command1", "Command2", "MSFlexGrid1"};
    QTest::newRow("dated holiday")
        << "dated holiday" << QStringList{"text1",  "Year1",  "Combo1",   "Combo2",
                                          "Combo3", "Combo4", "Command1", "Command2"};
    QTest::newRow("exchanged day")
        << "exchanged day" << QStringList{"Date1", "Combo1", "Command1", "Command2"};
    QTest::newRow("calendar import")
        << "calendar import" << QStringList{"List1", "Command1", "Command2"};
}

// Walks the window as the Tab key would, in English only, and then compares the Alt letters of its
// buttons.
void TestWindowLanguages::namesAndTabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, tabOrder);
    const Language language(QStringLiteral("en"));
    Windows windows;
    QWidget *top = windows.open(window);
    QStringList unnamed;
    QStringList chain;
    // Qt's focus chain is a ring through all the widgets of the window, so the walk ends when it
    // is back at the top widget, which is not examined itself.
    for (QWidget *w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain()) {
        // The ring also holds widgets that Tab passes over: hidden ones, disabled ones and those
        // that take the focus by click alone or not at all.
        if (!w->isVisibleTo(top) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The inner parts of a combo box, a spin box or a grid speak for their owner.
        if (qobject_cast<QComboBox *>(w->parentWidget()) ||
            qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<QAbstractScrollArea *>(w->parentWidget()))
            continue;
        // Collected instead of failing at once, so that one run reports every unnamed control, as
        // its object name with its class in brackets.
        if (AccessibleNames::spoken(w).isEmpty())
            unnamed << w->objectName() + QLatin1Char('(') + w->metaObject()->className() +
                           QLatin1Char(')');
        // Only names from the row are kept, each at its first place in the ring, so other controls
        // may stand between them without failing the test.
        if (tabOrder.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(" / "))));
    // Checks order and presence together: a listed control that is hidden, disabled or renamed is
    // absent from the chain, and the lists differ.
    QCOMPARE(chain, tabOrder);

    // Alt and a letter reaches one kind of button (the rows of one kind,
    // such as four "Browse...", share theirs).
    QHash<QChar, QString> mnemonics;
    for (const QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
        const QString text = button->text();
        // In "Signal se&ttings..." the mark is at position 9, so the letter is the "t" at position
        // 10. The size check below keeps a mark at the very end from reading past the text.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (!button->isVisibleTo(top) || amp < 0 || amp + 1 >= text.size())
            continue;
        // Lower case, because Alt does not tell "P" from "p".
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!mnemonics.contains(key) || mnemonics.value(key) == text,
                 qPrintable(mnemonics.value(key) + QLatin1String(" / ") + text));
        // A letter that is already there gets here only with the same text, so inserting it again
        // changes nothing.
        mnemonics.insert(key, text);
    }
}

// Texts the logic hands to message boxes and windows: Chinese exactly as the
// program has always shown them, English with --lang en.
void TestWindowLanguages::messages_data()
{
    // The name of a case, which message() turns into a text; the other two columns are that text
    // in each language, compared as a whole.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::newRow("a real signal asks") << "confirmation"
                                        << "确定要发出疏散信号吗？这不是演练。"
                                        << "Sound the signal \"Evacuation\"? This is not a drill.";
    QTest::newRow("a record without a start time") << "record"
                                                   << "数据有空"
                                                   << "Some data is missing.";
    // 1 February 2027 is a Monday inside the yearly holiday. The holiday's name stays Chinese in
    // the English text because the school typed it.
    QTest::newRow("a holiday's look-ahead")
        << "look-ahead"
        << "2027/2/1 星期一  每年的节假日：寒假  不打铃"
        << "2027/2/1 Monday  Holiday every year: 寒假  no bells";
    // The holiday is entered for 2026 and ends on 2 January, earlier in the year than its start,
    // so the end belongs to 2027 and the Friday between them is covered.
    QTest::newRow("a holiday of one year across New Year")
        << "dated holiday"
        << "2027/1/1 星期五  元旦（2026年12月31日 - 2027年1月2日）  不打铃"
        << "2027/1/1 Friday  元旦 (31 Dec 2026 - 2 Jan 2027)  no bells";
    QTest::newRow("a calendar file that is not one")
        << "calendar file"
        << "第 1 行：不是 iCalendar 日历文件（应以 BEGIN:VCALENDAR 开始，这里是“课程表”）"
        << "Line 1: not an iCalendar file (it should begin with BEGIN:VCALENDAR, here it is "
           "\"课程表\")";
    // <path> stands for the file's real path, which message() replaces because the fixture's
    // folder is not known beforehand.
    QTest::newRow("a data file of another program")
        << "foreign data file"
        << "无法打开数据文件“<path>”：它不是本程序能使用的数据库（可能是 Access "
           "等其他格式的文件）。\n"
           "该文件没有被改动，程序将在没有计划的情况下继续运行。"
        << "Cannot open the data file \"<path>\": it is not a database this program can use "
           "(perhaps an Access file or another format).\nThe file was not changed; the program "
           "goes on without plans.";
    QTest::newRow("a music file's length") << "media"
                                           << "文件：找不到该文件!"
                                           << "File: not found!";
}

// Brings about one situation on the given bell day and returns the program's text for it. Some
// cases store a holiday or a file there, so each call should get a new day.
QString TestWindowLanguages::message(const QString &name, SchedulerFixture &day)
{
    if (name == QLatin1String("confirmation"))
        return EmergencySignal::confirmationText(SignalKind::Evacuate);
    if (name == QLatin1String("record")) {
        // The start time is left out on purpose; plan, music and volume are filled in so that
        // nothing else is missing. The record is merely the place for a result that this entry
        // never yields.
        RecordEntry entry;
        entry.plan = QStringLiteral("作息");
        entry.music = QStringLiteral("bell1");
        entry.customVolume = QStringLiteral("100");
        ScheduleRecord record;
        return entry.check(day.settings, record);
    }
    if (name == QLatin1String("look-ahead"))
        return DayPreview::of(day.database, QStringLiteral("作息"), QDate(2027, 2, 1)).summary();
    if (name == QLatin1String("dated holiday")) {
        // If the holiday cannot be stored, the returned words fail the comparison and show in the
        // report why.
        if (day.database.calendar().addDatedHoliday(
                {QStringLiteral("元旦"), 2026, QStringLiteral("12月31日"),
                 QStringLiteral("1月2日")}) != Database::Result::Done)
            return QStringLiteral("not stored");
        return DayPreview::of(day.database, QStringLiteral("作息"), QDate(2027, 1, 1)).summary();
    }
    if (name == QLatin1String("calendar file"))
        return CalendarFile::parse(QByteArrayLiteral("课程表\n")).error;
    if (name == QLatin1String("foreign data file")) {
        const QString path = day.tree.root() + QStringLiteral("/other.dat");
        QFile file(path);
        // 4096 bytes of "x" lack the header with which an SQLite file begins, so the file exists
        // and can be read but is no database.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'x')) != 4096)
            return QStringLiteral("cannot write ") + path;
        // Closed first, so that all the bytes are in the file before the database looks at it.
        file.close();
        Database other(path);
        // The result is not checked because the failure is wanted: the message read next describes
        // it.
        other.open();
        return other.failureMessage().replace(path, QStringLiteral("<path>"));
    }
    // Reached by "media" and by every name not handled above. The sound asked for is not one the
    // fixture has made, hence the "not found" text.
    FakeMediaPlayer player;
    return mediainfo(QStringLiteral("music/没有.wav"), day.settings, day.bells, player).fileLine;
}

void TestWindowLanguages::messages()
{
    QFETCH(QString, message);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    {
        const Language language(QStringLiteral("zh_CN"));
        Windows windows;
        // this-> is needed because QFETCH has declared a local variable named message, which hides
        // the function.
        QCOMPARE(this->message(message, windows.day), chinese);
    }
    const Language language(QStringLiteral("en"));
    Windows windows;
    QCOMPARE(this->message(message, windows.day), english);
}

// What the program says both in a window and in the log: the window follows
// the language, the log stays Chinese, the school's record.
void TestWindowLanguages::shownAndLogged_data()
{
    // Picks the situation: "unknown desktop" has a branch of its own, and the other values go
    // through the scheduler.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("chinese"); // shown with --lang zh_CN
    QTest::addColumn<QString>("english"); // shown with --lang en
    QTest::addColumn<QString>("logged");  // in either language
    // Serves as the text shown in Chinese and as the one logged, so the row demands that both are
    // the same to the letter.
    const QString unknownDesktop =
        "无法关闭桌面（未知桌面）的系统操作声：本机的桌面（Lumina）不是本系统认识的桌面（GNOME、"
        "Cinnamon、MATE、Xfce、KDE Plasma），无法关闭它的操作声，请在桌面的声音设置里关闭。";
    // The shown text is joined by the test from the status and the day's note with " / " between
    // them; the log carries the note in brackets instead.
    QTest::newRow("a weekday without records") << "empty day"
                                               << "今日计划中没有项目 / 星期六没有记录"
                                               << "Nothing in today's plan / No records on Saturday"
                                               << "今日计划中没有项目（星期六没有记录）";
    QTest::newRow("a current plan that is gone")
        << "missing plan"
        << "今日计划中没有项目 / 计划“旧计划”不存在"
        << "Nothing in today's plan / The plan \"旧计划\" does not exist"
        << "今日计划中没有项目（计划“旧计划”不存在）";
    QTest::newRow("event sounds on a desktop not known")
        << "unknown desktop" << unknownDesktop
        << "Cannot switch off the event sounds of the desktop (unknown desktop): This PC's "
           "desktop (Lumina) is not one the program knows (GNOME, Cinnamon, MATE, Xfce, KDE "
           "Plasma): switch its event sounds off in the desktop's sound settings."
        << unknownDesktop;
}

// Each row runs in both languages with a new bell day for each, and the log is compared with the
// same text both times.
void TestWindowLanguages::shownAndLogged()
{
    QFETCH(QString, what);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    QFETCH(QString, logged);
    for (const QString &name : {QStringLiteral("zh_CN"), QStringLiteral("en")}) {
        const Language language(name);
        Windows windows;
        QString shown;
        QString log;
        if (what == QLatin1String("unknown desktop")) {
            // Set before the object is made and asked, since the expected text names this desktop.
            qputenv("XDG_CURRENT_DESKTOP", "Lumina");
            const auto restore = qScopeGuard([] { qunsetenv("XDG_CURRENT_DESKTOP"); });
            const Phrase text =
                DesktopEventSounds(DesktopEventSounds::Desktop::Unknown).switchOff().text;
            // One Phrase gives both texts, so shown() can follow the language while logged() stays
            // Chinese.
            shown = text.shown();
            log = text.logged();
        } else {
            // Saturday 19 December 2026: the plan rings on weekdays only.
            windows.day.virtualClock.setNow(QDateTime(QDate(2026, 12, 19), QTime(7, 0), Qt::UTC));
            // This case falls on the Saturday too, but its expected note names the plan that is
            // gone and not the empty weekday: the plan comes first.
            if (what == QLatin1String("missing plan"))
                windows.day.setCurrentPlan(QStringLiteral("旧计划"));
            // Started after the clock and the plan are set, so that the scheduler never sees the
            // Monday of the fixture.
            BellScheduler &scheduler = windows.day.startScheduler();
            scheduler.loadtoday(0);
            const BellStatus *status = scheduler.status();
            shown = status->stateText() + QLatin1String(" / ") + status->dayNote();
            // The line after its time and "：".
            log = windows.day.log.text();
            // From "7:00:00：今日计划…" the search finds the colon, one step further skips it, and the
            // cut at the first carriage return drops later lines. Without a match the search gives
            // -1, the text then begins at 0, and the comparison shows the log's first line
            // instead.
            log =
                log.mid(log.indexOf(QStringLiteral("：今日")) + 1).section(QLatin1Char('\r'), 0, 0);
        }
        QCOMPARE(shown, name == QLatin1String("en") ? english : chinese);
        QCOMPARE(log, logged);
    }
}

// With BELL_SCREENSHOT_DIR set: the windows in English, for the documentation.
void TestWindowLanguages::screenshots()
{
    const QString shots = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    // An ordinary run ends here as skipped, so it writes no pictures.
    if (shots.isEmpty())
        QSKIP("BELL_SCREENSHOT_DIR names no folder for the pictures");
    const Language language(QStringLiteral("en"));
    for (const QString &name :
         {QStringLiteral("control panel"), QStringLiteral("countdown"), QStringLiteral("emergency"),
          QStringLiteral("emergency settings"), QStringLiteral("unattended check"),
          QStringLiteral("look-ahead"), QStringLiteral("calendar import")}) {
        // A new bell day for each picture, so a drill started for one window does not show in the
        // next; the window before it is closed as well.
        Windows windows;
        QWidget *window = windows.open(name);
        // The offscreen screen is small: the picture shows the window at its own size.
        window->resize(window->size().expandedTo(window->sizeHint()));
        // Runs the event loop for 50 ms, so that the new size is laid out before the picture is
        // taken.
        QTest::qWait(50);
        // "emergency settings" becomes "emergency-settings-en.png".
        QString file = name;
        file.replace(QLatin1Char(' '), QLatin1Char('-'));
        // The folder has to exist already: save() does not create it, and the test then fails.
        QVERIFY(window->grab().save(shots + QLatin1Char('/') + file + QStringLiteral("-en.png")));
    }
}

// Widgets need a QApplication, which this macro creates. The .moc file is included below because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestWindowLanguages)
#include "tst_windowlanguages.moc"
