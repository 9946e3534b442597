// The bell PC's desktop settings written for real, into a temporary
// XDG_CONFIG_HOME and a temporary display-manager configuration folder:
// the autostart entry, automatic logon and the desktop's event sounds.
#include "common/scriptedprompter.h"
#include "privatebus.h"
#include "system/linuxsystemintegration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gio/gio.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// Filled through captureOutput from initTestCase on and emptied by init before each data row, so a
// check on it sees only the messages of the row that is running.
QString g_output; // every message the program printed during a test

// Takes the place of the message handler in use, so Qt's debug and warning lines collect here
// instead of reaching the test log. The severity is dropped: a harmless debug line counts as
// output just as a warning does.
void captureOutput(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_output += message + QLatin1Char('\n');
}

// A file that cannot be opened gives the same empty bytes as an empty file. Tests that care
// whether a file is there must ask QFile::exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the missing parent folders first: section 0 to -2 drops the last path part, so
// "/tmp/x/etc/a.conf" makes "/tmp/x/etc". A failed mkpath is not checked by itself; it shows up as
// a failed open and so as false. A short write is false too.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Looks up the real user id in the account database rather than reading an environment variable,
// which gives loginUser an independent value to compare with. A user id without an entry gives an
// empty string.
QString userName()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// The program and arguments GLib reads from an entry's Exec line.
QStringList execArguments(const QString &entryPath)
{
    // Stays empty when the file cannot be loaded, Exec is absent or the line cannot be parsed. The
    // tests compare with a non-empty command, so each of these failures shows as a mismatch.
    QStringList arguments;
    GKeyFile *file = g_key_file_new();
    if (g_key_file_load_from_file(file, entryPath.toUtf8().constData(), G_KEY_FILE_NONE, nullptr)) {
        // Three layers of quoting are undone in the order a desktop would do it: the key file's
        // escapes here, then the shell-like quoting, then the doubled percent sign. Four
        // backslashes inside double quotes become two here and one after the parse; "100%%"
        // becomes "100%" last.
        gchar *exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar **argv = nullptr;
        // A null exec stops the test before the parser sees it. GLib fills argv only when parsing
        // succeeds, so the vector is freed inside this branch and nowhere else.
        if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
            for (gchar **a = argv; *a; ++a)
                arguments << QString::fromUtf8(*a).replace(QStringLiteral("%%"),
                                                           QStringLiteral("%"));
            g_strfreev(argv);
        }
        // The string belongs to the caller. g_free accepts null, so the missing Exec case needs no
        // branch of its own.
        g_free(exec);
    }
    g_key_file_free(file);
    return arguments;
}

} // namespace

// Qt Test calls init and cleanup around each data row, and runs each function ending in _data to
// fill the table for its namesake. The settings folder lasts for the whole run while the system
// root is new for each row, so what a test leaves in the former must be removed by hand or be
// harmless to later rows.
class TestLinuxSystemIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void autostartEntry_data();
    void autostartEntry();
    void autostartFollowsTheProgram();
    void clearautorunRemovesOnlyTheEntry();
    void autostartFailuresAreSilent();

    void autologon_data();
    void autologon();

    void eventSounds_data();
    void eventSounds();
    void unknownDesktopIsSaid_data();
    void unknownDesktopIsSaid();
    void loginUser();

private:
    // Builds the object for the tests that need neither a helper nor a bus. It reads m_etc, so it
    // can only be called once init has run; autologon and eventSounds fill their own Options
    // instead.
    std::unique_ptr<LinuxSystemIntegration>
    integration(const QStringList &command = {QStringLiteral("/opt/bell/zorvane-bell")})
    {
        LinuxSystemIntegration::Options options;
        options.command = command;
        options.systemRoot = m_etc->path();
        return std::make_unique<LinuxSystemIntegration>(options);
    }
    // Turns the callback style of setautologon into a plain return value, so a test can compare
    // the outcome in the next line.
    static SystemIntegration::Outcome settle(LinuxSystemIntegration &dm, bool on);
    QString autostartFolder() const { return m_config.filePath(QStringLiteral("autostart")); }

    // Never replaced between tests: cleanup removes just the autostart folder, and the desktop
    // settings written by eventSounds stay. The GNOME, MATE and Cinnamon rows each look for a
    // group of their own in the shared key file, so one row cannot pass on another's text.
    QTemporaryDir m_config; // XDG_CONFIG_HOME for the whole run
    // Held by pointer so that init can swap in a new folder; the old one is deleted with its
    // contents at that moment.
    std::unique_ptr<QTemporaryDir> m_etc;
    ScriptedPrompter m_prompter;
};

void TestLinuxSystemIntegration::initTestCase()
{
    // A failed check in initTestCase stops the whole run, so no test goes on to write into the
    // real settings of the user running it.
    QVERIFY(m_config.isValid());
    // Must happen before any test builds the object: the autostart path and the desktop settings
    // are both expected under this folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // GSettings writes a key file under XDG_CONFIG_HOME instead of the desktop's database.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qInstallMessageHandler(captureOutput);
}

// A new root for each row matters most to autologon, which lists every regular file below it and
// would count those of an earlier row.
void TestLinuxSystemIntegration::init()
{
    m_etc = std::make_unique<QTemporaryDir>();
    m_prompter.shown.clear();
    g_output.clear();
}

void TestLinuxSystemIntegration::cleanup()
{
    // Does nothing when the folder was never made, and also when the path is a file instead of a
    // folder. A test that puts a file there has to remove it itself.
    QDir(autostartFolder()).removeRecursively();
}

void TestLinuxSystemIntegration::autostartEntry_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("plain") << QStringList{"/opt/bell/zorvane-bell"};
    // Both paths hold a blank. Without quoting, the three arguments would come back as five, split
    // at "打铃" and "系统".
    QTest::newRow("Chinese folder with a blank")
        << QStringList{"/home/校长/打铃 系统/zorvane-bell", "--home", "/home/校长/打铃 系统/数据"};
    // One single argument holding a double quote, a dollar sign, backquotes, a percent sign and a
    // backslash. It has to come back unchanged through all the layers that execArguments undoes.
    QTest::newRow("characters a shell or Exec would read")
        << QStringList{"/srv/a\"b/$HOME/`x`/100%/back\\slash/zorvane-bell"};
}

void TestLinuxSystemIntegration::autostartEntry()
{
    QFETCH(QStringList, command);
    // A round trip: the command is written by setautorun and read back with GLib's own parsers, so
    // the test does not depend on which of several valid quotings was chosen.
    integration(command)->setautorun();
    const QString entry = autostartFolder() + QStringLiteral("/bell.desktop");
    QCOMPARE(LinuxSystemIntegration::autostartFile(), entry);
    QVERIFY(QFile::exists(entry));
    QCOMPARE(execArguments(entry), command);
    const QString text = QString::fromUtf8(readAll(entry));
    // The group header must be the very first bytes. The keys below are searched with a line break
    // on both sides, so a longer key or value that merely contains the text does not match.
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
    QVERIFY(text.contains(QStringLiteral("\nName=Zorvane音乐打铃系统\n")));
    QCOMPARE(g_output, QString());
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLinuxSystemIntegration::autostartFollowsTheProgram()
{
    integration({QStringLiteral("/old/place/zorvane-bell")})->setautorun();
    // The second call stands for the program having been moved. It must replace the entry, since a
    // second file beside the first would start the program twice or from a folder that is gone.
    integration({QStringLiteral("/new/place/zorvane-bell")})->setautorun();
    QCOMPARE(execArguments(LinuxSystemIntegration::autostartFile()),
             QStringList{"/new/place/zorvane-bell"});
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files), QStringList{"bell.desktop"});
}

void TestLinuxSystemIntegration::clearautorunRemovesOnlyTheEntry()
{
    // Another program's entry in the same folder, which has to survive byte for byte.
    const QString other = autostartFolder() + QStringLiteral("/other.desktop");
    QVERIFY(writeAll(other, "[Desktop Entry]\nExec=other\n"));
    // An entry written by hand goes too.
    QVERIFY(writeAll(LinuxSystemIntegration::autostartFile(), "[Desktop Entry]\nExec=by-hand\n"));
    integration()->clearautorun();
    QVERIFY(!QFile::exists(LinuxSystemIntegration::autostartFile()));
    QCOMPARE(readAll(other), QByteArray("[Desktop Entry]\nExec=other\n"));
    integration()->clearautorun(); // nothing there: nothing happens
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLinuxSystemIntegration::autostartFailuresAreSilent()
{
    // The autostart folder is a file: nothing can be written there.
    QVERIFY(writeAll(autostartFolder(), "not a folder"));
    // Neither call hands back a result here, so the test judges them by what they leave behind: no
    // prompt shown and the blocking file unchanged.
    integration()->setautorun();
    integration()->clearautorun();
    QVERIFY(m_prompter.shown.isEmpty());
    QCOMPARE(readAll(autostartFolder()), QByteArray("not a folder"));
    // cleanup cannot do this, because removing a folder recursively skips a path that is a file.
    // Left in place, it would block the autostart folder for any later test.
    QFile::remove(autostartFolder());
}

// Runs setautologon and waits for its answer.
SystemIntegration::Outcome TestLinuxSystemIntegration::settle(LinuxSystemIntegration &dm, bool on)
{
    // Empty means that the callback has not come yet, which keeps a missing answer apart from an
    // answer that reports failure.
    std::optional<SystemIntegration::Outcome> outcome;
    dm.setautologon(on, [&outcome](const SystemIntegration::Outcome &o) { outcome = o; });
    // QTRY_VERIFY runs the event loop while it waits, and on failure it returns from the enclosing
    // function without a value. The small lambda takes that return, so settle itself goes on and
    // can still give back an Outcome.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000); }();
    return outcome.value_or(
        SystemIntegration::Outcome{false, Phrase::plain(QStringLiteral("no answer"))});
}

// (display manager running, files present, user, polkit's answer) -> what is
// written and what the operator reads. The helper is the test build, reading
// the scratch root; GDM's AccountsService is a mock on a private bus.
void TestLinuxSystemIntegration::autologon_data()
{
    QTest::addColumn<QString>("running");     // display-manager.service's unit, "" none
    QTest::addColumn<QStringList>("present"); // files made beforehand: "path=text"
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("authorised");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("written"); // files afterwards: "path=text"
    QTest::addColumn<bool>("accountsLogin");  // AccountsService's AutomaticLogin afterwards

    // Paths in this table are relative to the scratch root, so they carry no leading slash.
    const QString dropIn =
        QStringLiteral("etc/lightdm/lightdm.conf.d/60-zorvane-bell-autologin.conf");
    const QString lightDmText =
        QStringLiteral("[Seat:*]\nautologin-user=nobody\nautologin-user-timeout=0\n");
    const QString leftOver = QStringLiteral("etc/lightdm/lightdm.conf=[Seat:*]\n");
    // The running service decides, not the folders found: the LightDM file stays as it was and no
    // new file appears. For GDM the result is seen in the AccountsService property instead, hence
    // true in the last column.
    QTest::newRow("GDM runs, left-over lightdm folder")
        << "gdm3" << QStringList{leftOver} << "nobody" << true << true
        << "已设置用户 nobody 自动登录（GDM）" << QStringList{leftOver} << true;
    QTest::newRow("GDM, password refused")
        << "gdm3" << QStringList{} << "nobody" << false << true
        << "无法设置自动登录：没有得到管理员的授权（密码错误或已取消）" << QStringList{} << false;
    // The mirror of the first row: a GDM file is present, yet the drop-in goes to LightDM's
    // folder. Both files are listed because the check wants the full set.
    QTest::newRow("LightDM runs, left-over gdm3 file")
        << "lightdm" << QStringList{"etc/gdm3/daemon.conf=[daemon]\n"} << "nobody" << true << true
        << "已设置自动登录：automatic logon of nobody (lightdm)"
        << QStringList{"etc/gdm3/daemon.conf=[daemon]\n", dropIn + "=" + lightDmText} << false;
    // Starts with the text that switching on would have written. Clearing takes the whole file
    // away; an emptied folder may stay, since only files are compared.
    QTest::newRow("LightDM, cleared")
        << "lightdm" << QStringList{dropIn + "=" + lightDmText} << "nobody" << true << false
        << "已取消自动登录：automatic logon off (lightdm)" << QStringList{} << false;
    QTest::newRow("LightDM, password refused")
        << "lightdm" << QStringList{} << "nobody" << false << true
        << "无法设置自动登录：没有得到管理员的授权（密码错误或已取消）" << QStringList{} << false;
    // SDDM's entry needs a session too. It comes from the last one used and is cut to its file
    // name: "/usr/share/xsessions/plasma.desktop" becomes "plasma.desktop".
    QTest::newRow("SDDM with the last session")
        << "sddm"
        << QStringList{"var/lib/sddm/state.conf=[Last]\nSession=/usr/share/xsessions/"
                       "plasma.desktop\n"}
        << "nobody" << true << true << "已设置自动登录：automatic logon of nobody (sddm)"
        << QStringList{"var/lib/sddm/state.conf=[Last]\nSession=/usr/share/xsessions/"
                       "plasma.desktop\n",
                       "etc/sddm.conf.d/"
                       "60-zorvane-bell-autologin.conf=[Autologin]\nUser=nobody\nSession=plasma."
                       "desktop\n"}
        << false;
    // No service link is made, so configuration folders alone must not lead to a guess. Both files
    // come out unchanged.
    QTest::newRow("none runs, folders of two")
        << "" << QStringList{leftOver, "etc/gdm3/daemon.conf=[daemon]\n"} << "nobody" << true
        << true
        << "无法设置自动登录：找不到正在使用的显示管理器（display-manager."
           "service），无法设置自动登录"
        << QStringList{leftOver, "etc/gdm3/daemon.conf=[daemon]\n"} << false;
    QTest::newRow("another display manager")
        << "xdm" << QStringList{} << "nobody" << true << true
        << "无法设置自动登录：不支持正在使用的显示管理器 xdm" << QStringList{} << false;
    // Authorisation is granted here, so the refusal comes from the user name alone and nothing is
    // written.
    QTest::newRow("root")
        << "lightdm" << QStringList{} << "root" << true << true
        << "无法设置自动登录：不能让 root 自动登录，请用学校的普通用户登录后再设置" << QStringList{}
        << false;
}

void TestLinuxSystemIntegration::autologon()
{
    QFETCH(QString, running);
    QFETCH(QStringList, present);
    QFETCH(QString, user);
    QFETCH(bool, authorised);
    QFETCH(bool, on);
    QFETCH(QString, said);
    QFETCH(QStringList, written);
    QFETCH(bool, accountsLogin);
    // Null when there is no such account, which skips the row. The entry's user id is needed three
    // times below: for PKEXEC_UID, for the mock's parameters and for the object path read at the
    // end.
    const passwd *account = getpwnam(user.toLocal8Bit().constData());
    if (!account)
        QSKIP("this machine has no such user");
    const QString helper = qEnvironmentVariable("BELL_HELPER");
    if (helper.isEmpty())
        QSKIP("BELL_HELPER (the helper's test build) is not set");

    const QDir root(m_etc->path());
    if (!running.isEmpty()) {
        QVERIFY(root.mkpath(QStringLiteral("etc/systemd/system")));
        // The link names the running unit: "gdm3" gives a target ending in "gdm3.service". Making
        // a symbolic link does not need its target to exist, so the display manager need not be
        // installed here.
        QVERIFY(QFile::link(
            QStringLiteral("/lib/systemd/system/") + running + QStringLiteral(".service"),
            root.filePath(QStringLiteral("etc/systemd/system/display-manager.service"))));
    }
    // Only the first equals sign separates path from text; section from 1 onwards keeps the later
    // ones. "var/lib/sddm/state.conf=[Last]\nSession=..." therefore gives the path before
    // "=[Last]" and a text that still holds "Session=".
    for (const QString &file : present)
        QVERIFY(writeAll(root.filePath(file.section(QLatin1Char('='), 0, 0)),
                         file.section(QLatin1Char('='), 1).toUtf8()));

    LinuxSystemIntegration::Options options;
    options.systemRoot = root.path();
    options.user = user;
    // An authorised row starts the helper directly, with no password dialog. A refused row ends
    // with 126, the code pkexec uses for a dismissed dialog. After -c, sh takes the next word as
    // its own name and further words as parameters, so arguments added behind them do not change
    // the exit code.
    options.helper = authorised ? QStringList{helper}
                                : QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                              QStringLiteral("exit 126"), QStringLiteral("pkexec")};
    qputenv("ZORVANE_HELPER_ROOT", root.path().toUtf8());
    // pkexec normally sets this variable for the program it starts. With the helper started
    // directly, the test has to supply it, and child processes inherit it from here.
    qputenv("PKEXEC_UID", QByteArray::number(account->pw_uid));

    // Stays null for the other display managers. For GDM it must live until the property has been
    // read back, because the mock holding the value is on this bus.
    std::unique_ptr<PrivateBus> bus;
    if (running.startsWith(QLatin1String("gdm"))) {
        if (const QString missing = PrivateBus::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
        bus = std::make_unique<PrivateBus>();
        QVERIFY(bus->isRunning());
        QString error;
        // The name is quoted while the number and the boolean are not, so the mock gets proper
        // JSON types, for example {"user": "nobody", "uid": 65534, "authorised": true}. A refused
        // GDM row carries its refusal here.
        const QString parameters =
            QStringLiteral(R"({"user": "%1", "uid": %2, "authorised": %3})")
                .arg(user)
                .arg(account->pw_uid)
                .arg(authorised ? QStringLiteral("true") : QStringLiteral("false"));
        QVERIFY2(bus->startMock(QStringLiteral("org.freedesktop.Accounts"),
                                {QStringLiteral("--template"),
                                 QStringLiteral(BELL_FIXTURE_DIR "/dbusmock/accountsservice.py"),
                                 QStringLiteral("-p"), parameters},
                                &error),
                 qPrintable(error));
        // A named connection of its own keeps the real system bus out of the test. The same name
        // is used to disconnect at the end.
        options.bus = QDBusConnection::connectToBus(bus->address(), QStringLiteral("accounts"));
    }

    {
        // The inner block destroys the object before the files are listed and before the bus
        // connection is closed.
        LinuxSystemIntegration dm(options);
        const SystemIntegration::Outcome outcome = settle(dm, on);
        QCOMPARE(outcome.text.logged(), said);
        // Success texts begin with "已" and failure texts with "无法", so the expected flag follows
        // from the expected words and needs no column.
        QCOMPARE(outcome.done, said.startsWith(QStringLiteral("已")));
    }

    QStringList found;
    // Hidden files are included so that a temporary file left behind under a dotted name would
    // also be found.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found << root.relativeFilePath(path) + QLatin1Char('=') + QString::fromUtf8(readAll(path));
    }
    // The order in which a folder is walked is not fixed, so both lists are sorted before the
    // exact comparison. A surplus file fails the test just as a missing one does.
    found.sort();
    written.sort();
    QCOMPARE(found, written);

    if (bus) {
        // The value is asked for by a separate Python client, not by the object under test. bool()
        // turns the D-Bus boolean into the plain words True and False, and trimming removes the
        // line break from print.
        const QByteArray login = bus->runPython(
            QStringLiteral(
                "import dbus; o = dbus.SessionBus().get_object('org.freedesktop.Accounts', "
                "'/org/freedesktop/Accounts/User%1'); "
                "print(bool(o.Get('org.freedesktop.Accounts.User', "
                "'AutomaticLogin', dbus_interface='org.freedesktop.DBus.Properties')))")
                .arg(account->pw_uid));
        QCOMPARE(login.trimmed(), accountsLogin ? QByteArray("True") : QByteArray("False"));
        QDBusConnection::disconnectFromBus(QStringLiteral("accounts"));
    }
}

// Each desktop's own setting, written for real: GSettings in a key file (the
// schemas of MATE and Cinnamon from fixtures), Xfce through its xfconfd on a
// private bus, KDE in kdeglobals. A desktop's setting service that is not
// there loses the write: that is reported, not done.
void TestLinuxSystemIntegration::eventSounds_data()
{
    // The desktop travels as an int and is cast back in the test. An empty file column marks a row
    // that must report failure; an empty contains column means that the file's text is not
    // checked.
    QTest::addColumn<int>("desktop");
    QTest::addColumn<QByteArray>("backend"); // GSETTINGS_BACKEND
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("file"); // under XDG_CONFIG_HOME
    QTest::addColumn<QByteArray>("contains");
    using D = DesktopEventSounds::Desktop;
    QTest::newRow("GNOME") << int(D::Gnome) << QByteArray("keyfile")
                           << "已关闭桌面（GNOME）的系统操作声"
                           << "glib-2.0/settings/keyfile"
                           << QByteArray("[org/gnome/desktop/sound]\nevent-sounds=false\n");
    QTest::newRow("MATE") << int(D::Mate) << QByteArray("keyfile")
                          << "已关闭桌面（MATE）的系统操作声"
                          << "glib-2.0/settings/keyfile"
                          << QByteArray("[org/mate/sound]\nevent-sounds=false\n");
    QTest::newRow("Cinnamon") << int(D::Cinnamon) << QByteArray("keyfile")
                              << "已关闭桌面（Cinnamon）的系统操作声"
                              << "glib-2.0/settings/keyfile"
                              << QByteArray("[org/cinnamon/desktop/sound]\nevent-sounds=false\n");
    // The memory backend keeps values inside one process and writes no file. The row expects this
    // to be reported as a setting that did not take effect.
    QTest::newRow("GNOME, settings service gone")
        << int(D::Gnome) << QByteArray("memory")
        << "无法关闭桌面（GNOME）的系统操作声：设置没有生效（桌面的设置服务无法连接？）"
        << "" << QByteArray();
    // xfconfd writes its file when it likes; its own answer (read back by a
    // second xfconf-query) is what the outcome stands on.
    QTest::newRow("Xfce") << int(D::Xfce) << QByteArray() << "已关闭桌面（Xfce）的系统操作声"
                          << "xfce4/xfconf/xfce-perchannel-xml/xsettings.xml" << QByteArray();
    // The empty backend falls back to the key file in the test, as it does for Xfce, so no row can
    // reach the desktop's real database.
    QTest::newRow("KDE Plasma") << int(D::Kde) << QByteArray()
                                << "已关闭桌面（KDE Plasma）的系统操作声"
                                << "kdeglobals" << QByteArray("[Sounds]\nEnable=false\n");
}

void TestLinuxSystemIntegration::eventSounds()
{
    QFETCH(int, desktop);
    QFETCH(QByteArray, backend);
    QFETCH(QString, said);
    QFETCH(QString, file);
    QFETCH(QByteArray, contains);
    const auto kind = DesktopEventSounds::Desktop(desktop);

    // Holds the compiled schemas, not the settings. It has to outlive the silentsounds call below,
    // which needs them.
    QTemporaryDir schemas;
    const QString fixtures = QStringLiteral(BELL_FIXTURE_DIR "/gsettings");
    QProcess compile;
    compile.start(QStringLiteral("glib-compile-schemas"),
                  {QStringLiteral("--targetdir=") + schemas.path(), fixtures});
    // False as well when the compiler could not be started, so a machine without
    // glib-compile-schemas fails here and is not skipped.
    QVERIFY(compile.waitForFinished(20000) && compile.exitCode() == 0);
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", backend.isEmpty() ? QByteArray("keyfile") : backend);

    std::unique_ptr<PrivateBus> bus;
    if (kind == DesktopEventSounds::Desktop::Xfce) {
        if (QStandardPaths::findExecutable(QStringLiteral("xfconf-query")).isEmpty())
            QSKIP("xfconf is not installed");
        bus = std::make_unique<PrivateBus>(); // xfconfd is started by it, reading XDG_CONFIG_HOME
        QVERIFY(bus->isRunning());
        // Child processes such as xfconf-query find their bus through this variable. It is set
        // before the object is built, so that the user's own xfconfd is left alone.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
    }
    // The fixtures do not stand in for GNOME's schema, so these rows need the installed package.
    if (kind == DesktopEventSounds::Desktop::Gnome &&
        !QFile::exists(
            QStringLiteral("/usr/share/glib-2.0/schemas/org.gnome.desktop.sound.gschema.xml")))
        QSKIP("gsettings-desktop-schemas is not installed");

    LinuxSystemIntegration::Options options;
    options.desktop = kind;
    LinuxSystemIntegration desktopSettings(options);
    QVERIFY(desktopSettings.supportsSilentSounds());
    // Unlike setautologon, this returns its outcome directly and needs no settle.
    const SystemIntegration::Outcome outcome = desktopSettings.silentsounds();
    if (bus) {
        bus.reset(); // xfconfd leaves with its bus
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // The environment is put back before the comparisons, because a failed one returns from the
    // function at once and would leave later rows with a dead bus or a deleted schema folder.
    qunsetenv("GSETTINGS_SCHEMA_DIR");
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCOMPARE(outcome.text.logged(), said);
    QCOMPARE(outcome.done, !file.isEmpty());
    // The group header and its key are searched as one text, so the key must stand directly below
    // its own header. A file that was not written reads as empty and fails here.
    if (!contains.isEmpty()) {
        const QByteArray text = readAll(m_config.filePath(file));
        QVERIFY2(text.contains(contains), text.constData());
    }
}

void TestLinuxSystemIntegration::unknownDesktopIsSaid_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("desktop");
    using D = DesktopEventSounds::Desktop;
    // The variable can hold several names separated by colons; one known name among them is
    // enough.
    QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << int(D::Gnome);
    QTest::newRow("Cinnamon") << "X-Cinnamon" << int(D::Cinnamon);
    QTest::newRow("MATE") << "MATE" << int(D::Mate);
    QTest::newRow("Xfce") << "XFCE" << int(D::Xfce);
    QTest::newRow("KDE") << "KDE" << int(D::Kde);
    QTest::newRow("LXQt") << "LXQt" << int(D::Unknown);
    QTest::newRow("none") << "" << int(D::Unknown);
}

void TestLinuxSystemIntegration::unknownDesktopIsSaid()
{
    QFETCH(QString, current);
    QFETCH(int, desktop);
    QCOMPARE(int(DesktopEventSounds::detect(current)), desktop);
    // Rows for known desktops only test the detection. Going on would call silentsounds on
    // whatever desktop the row names.
    if (desktop != int(DesktopEventSounds::Desktop::Unknown))
        return;
    qputenv("XDG_CURRENT_DESKTOP", current.toUtf8());
    LinuxSystemIntegration::Options options;
    // Set outright, while the environment variable above still supplies the name shown to the
    // operator. "LXQt" must appear in the text as it stands, and an empty name becomes "未知".
    options.desktop = DesktopEventSounds::Desktop::Unknown;
    LinuxSystemIntegration unknown(options);
    QVERIFY(!unknown.supportsSilentSounds());
    QVERIFY2(unknown.silentSoundsUnsupportedText().contains(
                 current.isEmpty() ? QStringLiteral("未知") : current),
             qPrintable(unknown.silentSoundsUnsupportedText()));
    // Calling it although it is not supported must be refused and not ignored: the outcome is not
    // done, and its text is a fixed beginning followed by the same explanation.
    const SystemIntegration::Outcome outcome = unknown.silentsounds();
    QVERIFY(!outcome.done);
    QCOMPARE(outcome.text.logged(), QStringLiteral("无法关闭桌面（未知桌面）的系统操作声：") +
                                        unknown.silentSoundsUnsupportedText());
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void TestLinuxSystemIntegration::loginUser()
{
    const QString user = integration()->getloginuser();
    QVERIFY(!user.isEmpty());
    // The empty check comes first because userName gives an empty string for an unknown user id,
    // and two empty names would otherwise compare as equal.
    QCOMPARE(user, userName());
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestLinuxSystemIntegration)
#include "tst_linuxsystemintegration.moc"
