/*
 * Works the settings window as a user would, filling its named controls and clicking its buttons,
 * and then compares bell.ini, the bell names and paths, the shared state and the scheduler with
 * what should have come of it. Each test builds its own Fixture, a Tuesday morning on a virtual
 * clock with a small plan and ten sound files, and open() puts the window up on one page. Prompts,
 * sounds, power and system calls go to fakes that record them and take prepared answers. Those
 * answers, and stored keys the window reads, must therefore be in place before the click or the
 * opening that uses them.
 */
#include "fakepowercontrol.h"
#include "fakesystemintegration.h"
#include "options/bellsetup.h"
#include "options/holidaypage.h"
#include "schedulerfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A Tuesday; the plan rings at 8:00:00 on Tuesdays and 9:00:00 on Wednesdays.
const QDate Today(2026, 12, 15);
// Weekdays count from Sunday as 1, so Tuesday is 3 and not the 2 of QDate::dayOfWeek(). Today must
// fall on this weekday, or the fixture's first item would not be the 8:00:00 one.
constexpr int Tuesday = 3;
constexpr int Wednesday = 4;

// Raw bytes, so that a comparison notices a change in encoding or line ends too. A file that
// cannot be opened gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The settings window over a real bell.ini and data.dat, with the scheduler
// of the bell day behind it.
class TestBellSetup : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The default time lies before both bells, so nothing has rung yet when a test begins.
        explicit Fixture(const QString &time = QStringLiteral("7:00:00"))
            : day(SchedulerFixture::at(Today, time))
        {
            // The path boxes show these ten files, and OK on the bells page refuses a path whose
            // file is missing. Without them every save from that page would fail.
            for (int n = 1; n <= 10; ++n)
                day.soundFile(QStringLiteral("bells/%1.wav").arg(n));
            // open() passes this context to the window. A test may still change the pointers
            // before that call, as systemButtonsFollowSupport() does with nullptr.
            day.context.integration = &integration;
            day.context.power = &power;
            day.setCurrentPlan(QStringLiteral("作息"));
            day.addRecord(QStringLiteral("作息"), QStringLiteral("8:00:00"),
                          QStringLiteral("bell1"), {Tuesday});
            day.addRecord(QStringLiteral("作息"), QStringLiteral("9:00:00"),
                          QStringLiteral("bell2"), {Wednesday});
            // Comes last because today's list is built from the plan and its records, which must
            // exist by then. On this Tuesday it holds the 8:00:00 record alone.
            day.startScheduler().loadtoday(0);
        }

        // The page is no argument of the window: it is read from the shared state, which must be
        // set before the window is built. The caller owns the window and has to destroy it before
        // the Fixture, which holds everything the window works on; declaring it after the Fixture
        // does that.
        std::unique_ptr<BellSetup> open(int page)
        {
            day.state.SetupPage = qint16(page);
            auto window =
                std::make_unique<BellSetup>(day.context, &day.bells, &day.scheduler(), &dialog);
            window->show();
            return window;
        }

        QString ini(const QString &section, const QString &key)
        {
            return day.settings.readini(section, key, QStringLiteral("<none>"));
        }

        SchedulerFixture day;
        FakeSystemIntegration integration;
        FakePowerControl power;
        // The last value is a file name from an earlier use of the shared dialog. It is there so
        // that bellsRefusedSaveNothing() can see it being cleared.
        FileDialogState dialog{QStringLiteral("声音文件|*.wav"), QString(),
                               QStringLiteral("left over")};
    };

    // Ends the whole run when the name is missing or belongs to a control of another type, so
    // callers use the result without a null check.
    template<typename T> static T *control(QWidget *window, const QString &name)
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Boxes 1 to 10 hold the bell names and 11 to 20 the paths, so bell 4 has its name in box 4
    // and its path in box 14. Text21 is the password box of the options page.
    static QLineEdit *box(QWidget *window, int n)
    {
        return control<QLineEdit>(window, QStringLiteral("Text%1").arg(n));
    }
    // click() runs the connected slots before it returns, so the outcome can be checked on the
    // next line. On a disabled button it does nothing.
    static void click(QWidget *window, const QString &name)
    {
        control<QPushButton>(window, name)->click();
    }

private Q_SLOTS:
    void pagesAndCaptions_data();
    void pagesAndCaptions();
    void bellsRefusedSaveNothing_data();
    void bellsRefusedSaveNothing();
    void bellsSaveTrimmedNamesAndFolders();
    void browseAndPreview();
    void optionsRoundTrip_data();
    void optionsRoundTrip();
    void systemButtonsFollowSupport();
    void autologonAsksWithMaskedPassword();
    void silentScheme();
    void unsupportedButtonsSayWhy();
    void shutdownHeldWhileOpen_data();
    void shutdownHeldWhileOpen();
    void okEndsWeekdaySwitch_data();
    void okEndsWeekdaySwitch();
};

void TestBellSetup::pagesAndCaptions_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::newRow("bells") << 1 << QStringLiteral("铃声设置") << QStringLiteral("Frame1");
    QTest::newRow("options") << 2 << QStringLiteral("选项") << QStringLiteral("Frame2");
    QTest::newRow("holidays") << 3 << QStringLiteral("节假日设置") << QStringLiteral("Frame3");
    // No page has the number 7. The empty frame name matches none of the three frames, so all of
    // them must be hidden.
    QTest::newRow("none") << 7 << QStringLiteral("设置") << QString();
}

void TestBellSetup::pagesAndCaptions()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    Fixture f;
    auto window = f.open(page);
    QCOMPARE(window->windowTitle(), caption);
    for (const QString &name :
         {QStringLiteral("Frame1"), QStringLiteral("Frame2"), QStringLiteral("Frame3")})
        QCOMPARE(control<QWidget>(window.get(), name)->isVisible(), name == frame);
    if (page == 1) {
        QCOMPARE(box(window.get(), 1)->text(), QStringLiteral("铃1"));
        QCOMPARE(box(window.get(), 20)->text(), QStringLiteral("bells\\10.wav"));
        // Opening the window sets the folder in which browsing starts.
        QCOMPARE(f.dialog.initialFolder, f.day.tree.root() + QStringLiteral("/music"));
    }
    // OK with no page only rebuilds today.
    if (page == 7) {
        click(window.get(), QStringLiteral("Command11"));
        QVERIFY(!window->isVisible());
    }
}

void TestBellSetup::bellsRefusedSaveNothing_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // 6 bytes for "music/", 140 for the name and 4 for ".wav" make 150, over the limit of 143,
    // although the path has just 80 characters. A check that counted characters would let it pass.
    const QString longPath = QStringLiteral("music/") + QString(70, QChar(0x97F3)) +
                             QStringLiteral(".wav"); // 70 characters of two bytes each
    QTest::newRow("blank name") << 3 << QStringLiteral("   ")
                                << QStringLiteral("铃声名称不能留空！");
    QTest::newRow("missing file") << 14 << QStringLiteral("bells/gone.wav")
                                  << QStringLiteral("文件bells/gone.wav未找到或格式不正确！");
    // With nothing typed, the message has no path between its first word and the rest.
    QTest::newRow("empty path") << 20 << QString() << QStringLiteral("文件未找到或格式不正确！");
    // The test creates this file, so it is refused for its kind and not for being absent.
    QTest::newRow("program") << 12 << QStringLiteral("ring.sh")
                             << QStringLiteral("文件ring.sh未找到或格式不正确！");
    QTest::newRow("path bell.ini cuts")
        << 15 << longPath
        << QStringLiteral("文件") + longPath +
               QStringLiteral("的路径太长，设置文件只能保存143字节以内的路径！");
}

// Every check runs before anything is written: even the names typed on the
// rows above the failing one stay unsaved.
void TestBellSetup::bellsRefusedSaveNothing()
{
    QFETCH(int, failing);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    f.day.soundFile(QStringLiteral("ring.sh"));
    // Picks out the long path, the one text here with more than 70 characters. Its file is created
    // so that the length is the sole reason to refuse it; the missing file of the other row must
    // stay missing.
    if (text.size() > 70)
        f.day.soundFile(text);
    auto window = f.open(1);
    // Read after opening, so that anything the window writes while it opens is not blamed on the
    // refused OK.
    const QByteArray before = fileBytes(f.day.tree.iniPath());
    box(window.get(), 1)->setText(QStringLiteral("早操"));
    box(window.get(), failing)->setText(text);

    click(window.get(), QStringLiteral("Command11"));
    // A single message: checking stops at the first bad box.
    QCOMPARE(f.day.prompter.shown.size(), 1);
    QCOMPARE(f.day.prompter.shown.constLast().text, message);
    QCOMPARE(f.day.prompter.shown.constLast().title, QStringLiteral("警告！"));
    QVERIFY(window->isVisible());
    QCOMPARE(fileBytes(f.day.tree.iniPath()), before);
    QVERIFY(f.dialog.fileName.isEmpty()); // the shared dialog's file name is cleared first
}

// A path box may name a folder as well as a file. Boxes 14 and 15 mean the same folder, once
// relative with backslashes and once absolute, and each must be stored in the form it was typed.
void TestBellSetup::bellsSaveTrimmedNamesAndFolders()
{
    Fixture f;
    const QString folder = f.day.tree.folder(QStringLiteral("music/早操"));
    f.day.soundFile(QStringLiteral("music/早操/a.wav"));
    auto window = f.open(1);
    box(window.get(), 1)->setText(QStringLiteral(" 早操 "));
    box(window.get(), 14)->setText(QStringLiteral("  music\\早操\\"));
    box(window.get(), 15)->setText(folder);

    click(window.get(), QStringLiteral("Command11"));
    QVERIFY(f.day.prompter.shown.isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(f.ini(QStringLiteral("bellname"), QStringLiteral("bellname1")),
             QStringLiteral("早操"));
    QCOMPARE(f.ini(QStringLiteral("music"), QStringLiteral("bell4")),
             QStringLiteral("music\\早操\\")); // relative, as typed, trimmed
    QCOMPARE(f.ini(QStringLiteral("music"), QStringLiteral("bell5")), folder);
    // A row nobody touched is in bell.ini as well after OK, with the name its box showed.
    QCOMPARE(f.ini(QStringLiteral("bellname"), QStringLiteral("bellname10")),
             QStringLiteral("铃10"));
    QCOMPARE(f.day.bells.name(1), QStringLiteral("早操")); // loadbells ran
    QCOMPARE(f.day.bells.path(5), folder);
    // A name box takes no fifth character.
    QCOMPARE(box(window.get(), 2)->maxLength(), 4);
}

// The browse button of bell n is Command n and fills box n + 10; its preview button is Command n +
// 12. Command3 therefore fills box 13, and Command14 plays box 12, the path of bell 2.
void TestBellSetup::browseAndPreview()
{
    Fixture f;
    auto window = f.open(1);
    // The fake prompter hands out this file at the first click. The queue is then empty, which
    // makes the second click a cancelled dialog.
    f.day.prompter.files.enqueue(f.day.tree.path(QStringLiteral("bells/7.wav")));
    click(window.get(), QStringLiteral("Command3"));
    QCOMPARE(box(window.get(), 13)->text(), f.day.tree.path(QStringLiteral("bells/7.wav")));
    QCOMPARE(f.day.prompter.shown.constLast().kind, QStringLiteral("openFile"));
    QCOMPARE(f.day.prompter.shown.constLast().filter, f.dialog.filter);
    QCOMPARE(f.day.prompter.shown.constLast().initialFolder, f.dialog.initialFolder);
    click(window.get(), QStringLiteral("Command4")); // cancelled: the box keeps its text
    QCOMPARE(box(window.get(), 14)->text(), QStringLiteral("bells\\4.wav"));

    // The preview plays the box as typed, unsaved; a blank box plays nothing.
    f.day.player.calls.clear();
    // Bell 2 is stored with another file, so hearing 9.wav shows that the preview took the text
    // from the box and not from the settings.
    box(window.get(), 12)->setText(QStringLiteral("bells/9.wav"));
    click(window.get(), QStringLiteral("Command14"));
    QVERIFY2(f.day.player.calls.join(u' ').contains(QStringLiteral("9.wav")),
             qPrintable(f.day.player.calls.join(u' ')));
    f.day.player.calls.clear();
    box(window.get(), 13)->setText(QStringLiteral("  "));
    click(window.get(), QStringLiteral("Command15"));
    QVERIFY(f.day.player.calls.isEmpty());
}

void TestBellSetup::optionsRoundTrip_data()
{
    // Stored: auto, min, colsej, zdir, sequence, volumecon.
    QTest::addColumn<QStringList>("stored");
    // Check7 is the odd one: its tick means that volume control is disabled, so a stored 1 shows
    // it unticked.
    QTest::addColumn<QList<bool>>("shown"); // Check1, 2, 3, 6, Option1, Check7
    QTest::newRow("all 1") << QStringList{"1", "1", "1", "1", "1", "1"}
                           << QList<bool>{true, true, true, true, true, false};
    QTest::newRow("all 0") << QStringList{"0", "0", "0", "0", "0", "0"}
                           << QList<bool>{false, false, false, false, false, true};
    // The value is compared as a number: "1.0" and " 1" count as 1, while "yes", "2", an empty
    // value and "abc" count as off. For volumecon, off means that Check7 is ticked.
    QTest::newRow("numbers and words") << QStringList{"1.0", " 1", "yes", "2", "", "abc"}
                                       << QList<bool>{true, true, false, false, false, true};
}

// The boxes show the stored keys; each box flipped and OK pressed stores the
// exact values of the opposite state and applies them at once.
void TestBellSetup::optionsRoundTrip()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<bool>, shown);
    // The order matters: the index i stands for the same option in keys, stored, shown and boxes.
    const QStringList keys{"auto", "min", "colsej", "zdir", "sequence", "volumecon"};
    Fixture f;
    for (int i = 0; i < keys.size(); ++i)
        f.day.settings.writeini(QStringLiteral("cs"), keys.at(i), stored.at(i));
    auto window = f.open(2);
    // Created after opening, so that the single signal expected at the end is the one sent by OK.
    QSignalSpy volume(window.get(), &BellSetup::volumeControlSwitched);

    const QList<QAbstractButton *> boxes{
        control<QCheckBox>(window.get(), QStringLiteral("Check1")),
        control<QCheckBox>(window.get(), QStringLiteral("Check2")),
        control<QCheckBox>(window.get(), QStringLiteral("Check3")),
        control<QCheckBox>(window.get(), QStringLiteral("Check6")),
        control<QRadioButton>(window.get(), QStringLiteral("Option1")),
        control<QCheckBox>(window.get(), QStringLiteral("Check7"))};
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->isChecked(), shown.at(i));
    QCOMPARE(control<QRadioButton>(window.get(), QStringLiteral("Option2"))->isChecked(),
             !shown.at(4));
    // The autostart entry follows the stored setting on opening.
    QCOMPARE(f.integration.calls.first(),
             shown.at(0) ? QStringLiteral("setautorun") : QStringLiteral("clearautorun"));
    QCOMPARE(control<QLabel>(window.get(), QStringLiteral("Label3"))->text(),
             QStringLiteral("teacher"));

    for (int i = 0; i < boxes.size(); ++i) {
        // A radio button in an exclusive group cannot be cleared by setChecked(false); it goes off
        // when its partner is switched on.
        if (i == 4)
            control<QRadioButton>(window.get(), shown.at(4) ? QStringLiteral("Option2")
                                                            : QStringLiteral("Option1"))
                ->setChecked(true);
        else
            boxes.at(i)->setChecked(!shown.at(i));
    }
    // Opening has already made an autostart call. Clearing it leaves the one made by OK.
    f.integration.calls.clear();
    click(window.get(), QStringLiteral("Command11"));
    QVERIFY(!window->isVisible());

    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Stops before volumecon, whose stored value is the opposite of its tick. From the row "all
    // 1", auto was shown ticked, is cleared and becomes "0"; Check7 was shown clear, is ticked and
    // makes volumecon "0" too.
    for (int i = 0; i < keys.size() - 1; ++i)
        QCOMPARE(f.ini(QStringLiteral("cs"), keys.at(i)), flag(!shown.at(i)));
    QCOMPARE(f.ini(QStringLiteral("cs"), QStringLiteral("volumecon")), flag(shown.at(5)));
    QCOMPARE(f.integration.calls, QStringList{shown.at(0) ? QStringLiteral("clearautorun")
                                                          : QStringLiteral("setautorun")});
    QCOMPARE(f.day.state.IncludeSubfolders, qint16(shown.at(3) ? 0 : 1));
    QCOMPARE(f.day.state.PlayInOrder, qint16(shown.at(4) ? 0 : 1));
    QCOMPARE(volume.size(), 1);
    QCOMPARE(volume.first().first().toBool(), shown.at(5)); // ticked "disable": off
    // Here on is -1, unlike the 1 of the two fields above. It is read after the window has closed,
    // because the option is held at 0 while the window is open.
    QCOMPARE(f.day.state.ShutdownAfterPlan, qint16(shown.at(2) ? 0 : -1));
}

// The two kinds of support are set to opposite values in each round, so a window that mixed up the
// two buttons would fail.
void TestBellSetup::systemButtonsFollowSupport()
{
    for (const bool supported : {true, false}) {
        Fixture f;
        f.integration.autologonSupported = supported;
        f.integration.silentSoundsSupported = !supported;
        auto window = f.open(2);
        QCOMPARE(control<QPushButton>(window.get(), QStringLiteral("Command26"))->isEnabled(),
                 supported);
        QCOMPARE(control<QPushButton>(window.get(), QStringLiteral("Command25"))->isEnabled(),
                 !supported);
    }
    // Without a system layer: both disabled, nothing called, no crash.
    Fixture f;
    f.day.context.integration = nullptr;
    // A stored autostart has no system layer to act on here. Opening must get past that, and OK
    // must keep the stored 1.
    f.day.settings.writeini(QStringLiteral("cs"), QStringLiteral("auto"), QStringLiteral("1"));
    auto window = f.open(2);
    QVERIFY(!control<QPushButton>(window.get(), QStringLiteral("Command25"))->isEnabled());
    QVERIFY(!control<QPushButton>(window.get(), QStringLiteral("Command26"))->isEnabled());
    QCOMPARE(control<QLabel>(window.get(), QStringLiteral("Label3"))->text(), QString());
    click(window.get(), QStringLiteral("Command11"));
    QCOMPARE(f.ini(QStringLiteral("cs"), QStringLiteral("auto")), QStringLiteral("1"));
}

// One window goes through the whole sequence, so prompts and power calls add up from step to step.
// The later counts depend on the earlier steps and on their order.
void TestBellSetup::autologonAsksWithMaskedPassword()
{
    Fixture f;
    auto window = f.open(2);
    auto *password = control<QLineEdit>(window.get(), QStringLiteral("Text21"));
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("ab 12"));
    f.integration.calls.clear();

    // No: nothing set.
    f.day.prompter.answers.enqueue(Prompter::Answer::No);
    click(window.get(), QStringLiteral("Command26"));
    // "ab 12" has five characters with its space, hence five asterisks: the prompt gives away the
    // length and no more.
    QCOMPARE(f.day.prompter.shown.constLast().text,
             QStringLiteral("确定自动登陆的用户为：[teacher]，密码为：[*****]吗？"));
    QCOMPARE(f.day.prompter.shown.constLast().title, QStringLiteral("确认信息！"));
    QCOMPARE(f.day.prompter.shown.constLast().buttons, Prompter::Buttons::YesNo);
    QVERIFY(f.integration.calls.isEmpty());

    // Yes, set, restart: the main window closes without asking, then the restart.
    f.day.prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;
    // Two answers are needed, one for the user and password and one for the restart.
    click(window.get(), QStringLiteral("Command26"));
    QCOMPARE(f.integration.calls, QStringList{QStringLiteral("setautologon:on")});
    QVERIFY(f.day.log.text().contains(QStringLiteral("已设置用户 teacher 自动登录")));
    QCOMPARE(f.day.prompter.shown.constLast().text,
             QStringLiteral("自动登陆设置已完成，重启以验证自动登陆是否有效？"));
    // An accepted restart sets ExitMode to 8. The refused one at the end has to give back the
    // value it found.
    QCOMPARE(f.day.state.ExitMode, qint16(8));
    QCOMPARE(f.power.calls, QStringList{QStringLiteral("reboot")});

    // A failed logon setting is said and asks nothing more.
    f.integration.autologonSucceeds = false;
    const qsizetype shown = f.day.prompter.shown.size();
    f.day.prompter.answers << Prompter::Answer::Yes;
    click(window.get(), QStringLiteral("Command26"));
    // Two more prompts: the confirmation and the error. A third would mean that the restart was
    // offered although the logon had not been set.
    QCOMPARE(f.day.prompter.shown.size(), shown + 2);
    QCOMPARE(f.day.prompter.shown.constLast().text,
             QStringLiteral("无法设置自动登录：没有得到管理员的授权"));
    QCOMPARE(f.power.calls.size(), 1);

    // Clearing says what was done; the password typed went nowhere.
    f.integration.calls.clear();
    click(window.get(), QStringLiteral("clearAutologon"));
    QCOMPARE(f.integration.calls, QStringList{QStringLiteral("setautologon:off")});
    // The log has been kept since the fixture was built, so this covers the successful setting,
    // the failed one and the clearing together.
    QVERIFY(!f.day.log.text().contains(QStringLiteral("ab 12")));

    // A restart the machine would refuse is said, and closing asks again.
    f.integration.autologonSucceeds = true;
    // The earlier restart left 8 here. Another value is needed to tell an ExitMode that was
    // restored from one that was never touched.
    f.day.state.ExitMode = 1;
    f.power.refuse = QStringLiteral("本机不支持此操作");
    f.day.prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;
    click(window.get(), QStringLiteral("Command26"));
    const QString said = QStringLiteral("无法重新启动计算机：本机不支持此操作");
    QCOMPARE(f.day.prompter.shown.constLast().text, said);
    QVERIFY(f.day.log.text().contains(said));
    QCOMPARE(f.day.state.ExitMode, qint16(1));
    QCOMPARE(f.power.calls.size(), 1);
}

// The button is tried twice, first with a system that does not take the change and then with one
// that does. The key csound may be written in the second case alone.
void TestBellSetup::silentScheme()
{
    Fixture f;
    auto window = f.open(2);
    // Drops the autostart call made on opening, which would otherwise stand before the two calls
    // expected below.
    f.integration.calls.clear();
    // The change did not take effect: said, logged, and csound not written.
    f.integration.silentSoundsSucceed = false;
    click(window.get(), QStringLiteral("Command25"));
    QCOMPARE(f.ini(QStringLiteral("cs"), QStringLiteral("csound")), QStringLiteral("<none>"));
    const QString failed = QStringLiteral("无法关闭桌面（GNOME）的系统操作声：设置没有生效");
    QCOMPARE(f.day.prompter.shown.constLast().text, failed);
    QVERIFY(f.day.log.text().contains(failed));

    f.integration.silentSoundsSucceed = true;
    click(window.get(), QStringLiteral("Command25"));
    QCOMPARE(f.ini(QStringLiteral("cs"), QStringLiteral("csound")), QStringLiteral("1"));
    // A failure does not disable the button or end the attempts: the second click reaches the
    // system layer again.
    QCOMPARE(f.integration.calls,
             (QStringList{QStringLiteral("silentsounds"), QStringLiteral("silentsounds")}));
    QCOMPARE(f.day.prompter.shown.constLast().text,
             QStringLiteral("已关闭桌面（GNOME）的系统操作声"));
}

// A desktop or display manager the program does not know: the button is off
// and its tool tip says why.
void TestBellSetup::unsupportedButtonsSayWhy()
{
    Fixture f;
    // Set before open(), so that the window finds both features unsupported when it is built.
    f.integration.silentSoundsSupported = false;
    f.integration.autologonSupported = false;
    auto window = f.open(2);
    auto *sounds = window->findChild<QPushButton *>(QStringLiteral("Command25"));
    auto *logon = window->findChild<QPushButton *>(QStringLiteral("Command26"));
    QVERIFY(!sounds->isEnabled());
    QCOMPARE(sounds->toolTip(), QStringLiteral("unknown desktop"));
    QVERIFY(!logon->isEnabled());
    QCOMPARE(logon->toolTip(), QStringLiteral("no display manager"));
}

void TestBellSetup::shutdownHeldWhileOpen_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<QString>("colsej");
    QTest::addColumn<qint16>("after");
    QTest::newRow("options, cancel") << 2 << "Command12"
                                     << "1" << qint16(-1);
    QTest::newRow("bells, close box") << 1 << "close"
                                      << "1" << qint16(-1);
    QTest::newRow("holidays, OK") << 3 << "Command11"
                                  << "1" << qint16(-1);
    // A value that is no number counts as 0. The option was on before the window opened and yet
    // comes back off, and bell.ini gets "0" in place of the word, even though the window was
    // cancelled.
    QTest::newRow("not a number") << 3 << "Command12"
                                  << "on" << qint16(0);
}

// The plan's last item plays while the window is open: no countdown. Closing
// gives the option back from bell.ini.
void TestBellSetup::shutdownHeldWhileOpen()
{
    QFETCH(int, page);
    QFETCH(QString, closeBy);
    QFETCH(QString, colsej);
    QFETCH(qint16, after);
    // Ten seconds before 8:00:00, the one item of this Tuesday, so the bell that rings while the
    // window is open is also the plan's last.
    Fixture f(QStringLiteral("7:59:50"));
    f.day.settings.writeini(QStringLiteral("cs"), QStringLiteral("colsej"), colsej);
    // The fixture's scheduler was started before colsej was written, so the option is switched on
    // by hand as well.
    f.day.state.ShutdownAfterPlan = -1;
    QSignalSpy countdown(&f.day.scheduler(), &BellScheduler::shutdownCountdownRequested);

    // Shows that the day was still running; otherwise the check for its end further down would
    // prove nothing.
    QVERIFY(f.day.scheduler().isRunning());

    auto window = f.open(page);
    QCOMPARE(f.day.state.ShutdownAfterPlan, qint16(0));
    // Moves the virtual clock 40 seconds, past the bell and on to half a minute after it, without
    // waiting in real time.
    f.day.virtualClock.advanceTo(SchedulerFixture::at(Today, QStringLiteral("8:00:30")));
    QCOMPARE(f.day.plays.size(), 1);
    QVERIFY(!f.day.scheduler().isRunning()); // the day is over
    if (closeBy == QLatin1String("close"))
        window->close();
    else
        click(window.get(), closeBy);
    QVERIFY(!window->isVisible());
    // Counted after closing: giving the option back once the day has ended must not start the
    // countdown late.
    QCOMPARE(countdown.size(), 0);
    QCOMPARE(f.day.state.ShutdownAfterPlan, after);
    // after serves as a condition: -1 is true and expects the stored text unchanged, 0 expects
    // "0".
    QCOMPARE(f.ini(QStringLiteral("cs"), QStringLiteral("colsej")),
             after ? colsej : QStringLiteral("0"));
}

// 8:00:00 is Tuesday's own list and 9:00:00 the borrowed Wednesday. OK on any of the three pages
// goes back to today's own list, while cancel leaves the switch in force.
void TestBellSetup::okEndsWeekdaySwitch_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("firstItem");
    QTest::newRow("bells, OK") << 1 << "Command11"
                               << "8:00:00";
    QTest::newRow("options, OK") << 2 << "Command11"
                                 << "8:00:00";
    QTest::newRow("holidays, OK") << 3 << "Command11"
                                  << "8:00:00";
    QTest::newRow("options, cancel") << 2 << "Command12"
                                     << "9:00:00";
}

void TestBellSetup::okEndsWeekdaySwitch()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, firstItem);
    Fixture f;
    // Items counts from 1, so index 1 is the first bell of the day.
    QCOMPARE(f.day.scheduler().schedule().Items[1].StartTime, QStringLiteral("8:00:00"));
    // Queued beforehand for the question that lingshidiao() asks before it switches to the other
    // weekday.
    f.day.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.day.scheduler().lingshidiao(Wednesday, QStringLiteral("星期三"));
    QCOMPARE(f.day.scheduler().schedule().Items[1].StartTime, QStringLiteral("9:00:00"));

    // Opened while the switch is in force. The cancel row shows that opening and closing alone do
    // not end it, so the rows with OK test the button itself.
    auto window = f.open(page);
    click(window.get(), button);
    QVERIFY(!window->isVisible());
    QCOMPARE(f.day.scheduler().schedule().Items[1].StartTime, firstItem);
}

// Widgets need a QApplication before they can be built; this macro creates it and then runs the
// tests.
QTEST_MAIN(TestBellSetup)
#include "tst_bellsetup.moc"
