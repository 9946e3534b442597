// The bell PC's desktop settings written for real, into a temporary
// XDG_CONFIG_HOME and a temporary display-manager configuration folder:
// the autostart entry, automatic logon (never a password anywhere) and the
// desktop's event sounds.
#include "common/scriptedprompter.h"
#include "system/linuxsystemintegration.h"
#include "unwritablefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gio/gio.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString Password = QStringLiteral("Pa55-秘密-word");
QString g_output; // every message the program printed during a test

void captureOutput(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_output += message + QLatin1Char('\n');
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under folder whose bytes contain text.
QStringList filesContaining(const QString &folder, const QString &text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readAll(path).contains(text.toUtf8()))
            found << path;
    }
    return found;
}

QString userName()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// The program and arguments GLib reads from an entry's Exec line.
QStringList execArguments(const QString &entryPath)
{
    QStringList arguments;
    GKeyFile *file = g_key_file_new();
    if (g_key_file_load_from_file(file, entryPath.toUtf8().constData(), G_KEY_FILE_NONE, nullptr)) {
        gchar *exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar **argv = nullptr;
        if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
            for (gchar **a = argv; *a; ++a)
                arguments << QString::fromUtf8(*a).replace(QStringLiteral("%%"),
                                                           QStringLiteral("%"));
            g_strfreev(argv);
        }
        g_free(exec);
    }
    g_key_file_free(file);
    return arguments;
}

} // namespace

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

    void autologonLightDm();
    void autologonGdmKeepsOtherSettings();
    void autologonWithoutDisplayManager();
    void autologonUnwritable();

    void eventSoundsOff();
    void eventSoundsWithoutSchema();
    void loginUser();

private:
    LinuxSystemIntegration integration(const QStringList &command = {
                                           QStringLiteral("/opt/bell/zorvane-bell")})
    {
        LinuxSystemIntegration::Options options;
        options.command = command;
        options.displayManagerRoot = m_etc->path();
        return LinuxSystemIntegration(&m_prompter, options);
    }
    QString autostartFolder() const { return m_config.filePath(QStringLiteral("autostart")); }
    void verifyNoPassword();

    QTemporaryDir m_config; // XDG_CONFIG_HOME for the whole run
    std::unique_ptr<QTemporaryDir> m_etc;
    ScriptedPrompter m_prompter;
};

void TestLinuxSystemIntegration::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // GSettings writes a key file under XDG_CONFIG_HOME instead of the desktop's database.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qInstallMessageHandler(captureOutput);
}

void TestLinuxSystemIntegration::init()
{
    m_etc = std::make_unique<QTemporaryDir>();
    m_prompter.shown.clear();
    g_output.clear();
}

void TestLinuxSystemIntegration::cleanup()
{
    QDir(autostartFolder()).removeRecursively();
}

void TestLinuxSystemIntegration::verifyNoPassword()
{
    QCOMPARE(filesContaining(m_config.path(), Password), QStringList());
    QCOMPARE(filesContaining(m_etc->path(), Password), QStringList());
    QVERIFY(!g_output.contains(Password));
    for (const ScriptedPrompter::Shown &shown : std::as_const(m_prompter.shown))
        QVERIFY(!shown.text.contains(Password) && !shown.title.contains(Password));
}

void TestLinuxSystemIntegration::autostartEntry_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("plain") << QStringList{"/opt/bell/zorvane-bell"};
    QTest::newRow("Chinese folder with a blank")
        << QStringList{"/home/校长/打铃 系统/zorvane-bell", "--home", "/home/校长/打铃 系统/数据"};
    QTest::newRow("characters a shell or Exec would read")
        << QStringList{"/srv/a\"b/$HOME/`x`/100%/back\\slash/zorvane-bell"};
}

void TestLinuxSystemIntegration::autostartEntry()
{
    QFETCH(QStringList, command);
    integration(command).setautorun();
    const QString entry = autostartFolder() + QStringLiteral("/bell.desktop");
    QCOMPARE(LinuxSystemIntegration::autostartFile(), entry);
    QVERIFY(QFile::exists(entry));
    QCOMPARE(execArguments(entry), command);
    const QString text = QString::fromUtf8(readAll(entry));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
    QVERIFY(text.contains(QStringLiteral("\nName=Zorvane音乐打铃系统\n")));
    QCOMPARE(g_output, QString());
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLinuxSystemIntegration::autostartFollowsTheProgram()
{
    integration({QStringLiteral("/old/place/zorvane-bell")}).setautorun();
    integration({QStringLiteral("/new/place/zorvane-bell")}).setautorun();
    QCOMPARE(execArguments(LinuxSystemIntegration::autostartFile()),
             QStringList{"/new/place/zorvane-bell"});
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files), QStringList{"bell.desktop"});
}

void TestLinuxSystemIntegration::clearautorunRemovesOnlyTheEntry()
{
    const QString other = autostartFolder() + QStringLiteral("/other.desktop");
    QVERIFY(writeAll(other, "[Desktop Entry]\nExec=other\n"));
    // An entry written by hand goes too.
    QVERIFY(writeAll(LinuxSystemIntegration::autostartFile(), "[Desktop Entry]\nExec=by-hand\n"));
    integration().clearautorun();
    QVERIFY(!QFile::exists(LinuxSystemIntegration::autostartFile()));
    QCOMPARE(readAll(other), QByteArray("[Desktop Entry]\nExec=other\n"));
    integration().clearautorun(); // nothing there: nothing happens
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLinuxSystemIntegration::autostartFailuresAreSilent()
{
    // The autostart folder is a file: nothing can be written there.
    QVERIFY(writeAll(autostartFolder(), "not a folder"));
    integration().setautorun();
    integration().clearautorun();
    QVERIFY(m_prompter.shown.isEmpty());
    QCOMPARE(readAll(autostartFolder()), QByteArray("not a folder"));
    QFile::remove(autostartFolder());
}

void TestLinuxSystemIntegration::autologonLightDm()
{
    QVERIFY(QDir(m_etc->path()).mkpath(QStringLiteral("lightdm/lightdm.conf.d")));
    const QString mine = m_etc->filePath(QStringLiteral("lightdm/lightdm.conf"));
    QVERIFY(writeAll(mine, "[Seat:*]\ngreeter-session=lightdm-gtk-greeter\n"));
    LinuxSystemIntegration dm = integration();
    QVERIFY(dm.supportsAutologon());

    QVERIFY(dm.setautologon(Password));
    const QString dropIn =
        m_etc->filePath(QStringLiteral("lightdm/lightdm.conf.d/60-zorvane-bell-autologin.conf"));
    QCOMPARE(dm.autologonFile(), dropIn);
    QCOMPARE(readAll(dropIn),
             "[Seat:*]\nautologin-user=" + userName().toUtf8() + "\nautologin-user-timeout=0\n");
    QCOMPARE(readAll(mine), QByteArray("[Seat:*]\ngreeter-session=lightdm-gtk-greeter\n"));
    QVERIFY(m_prompter.shown.isEmpty());
    verifyNoPassword();

    QVERIFY(dm.setautologon(QString())); // an empty password does the same
    QCOMPARE(readAll(dropIn).count("autologin-user="), 1);
}

void TestLinuxSystemIntegration::autologonGdmKeepsOtherSettings()
{
    const QString conf = m_etc->filePath(QStringLiteral("gdm3/daemon.conf"));
    QVERIFY(writeAll(conf, "# GDM configuration storage\n"
                           "[daemon]\n"
                           "# Enabling automatic login\n"
                           "#  AutomaticLoginEnable = true\n"
                           "AutomaticLogin=someone\n"
                           "WaylandEnable=false\n"
                           "\n"
                           "[security]\n"
                           "AllowRoot=false\n"));
    LinuxSystemIntegration dm = integration();
    QVERIFY(dm.supportsAutologon());
    QVERIFY(dm.setautologon(Password));
    QCOMPARE(dm.autologonFile(), conf);
    QCOMPARE(readAll(conf), "# GDM configuration storage\n"
                            "[daemon]\n"
                            "# Enabling automatic login\n"
                            "#  AutomaticLoginEnable = true\n"
                            "AutomaticLogin=" +
                                userName().toUtf8() +
                                "\n"
                                "WaylandEnable=false\n"
                                "AutomaticLoginEnable=true\n"
                                "\n"
                                "[security]\n"
                                "AllowRoot=false\n");
    verifyNoPassword();

    // No file yet: the section is made.
    QFile::remove(conf);
    QVERIFY(dm.setautologon(Password));
    QCOMPARE(readAll(conf),
             "[daemon]\nAutomaticLoginEnable=true\nAutomaticLogin=" + userName().toUtf8() + "\n");
    verifyNoPassword();
}

void TestLinuxSystemIntegration::autologonWithoutDisplayManager()
{
    LinuxSystemIntegration dm = integration();
    QVERIFY(!dm.supportsAutologon());
    QVERIFY(!dm.setautologon(Password));
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown.at(0).text, QStringLiteral("注册表操作失败 ！"));
    QCOMPARE(m_prompter.shown.at(0).title, QString());
    QCOMPARE(QDir(m_etc->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    verifyNoPassword();
}

void TestLinuxSystemIntegration::autologonUnwritable()
{
    QVERIFY(QDir(m_etc->path()).mkpath(QStringLiteral("lightdm/lightdm.conf.d")));
    const QString folder = m_etc->filePath(QStringLiteral("lightdm/lightdm.conf.d"));
    {
        UnwritableFolder locked(folder);
        if (!locked.isActive())
            QSKIP("this file system cannot make a folder unwritable");
        LinuxSystemIntegration dm = integration();
        QVERIFY(!dm.setautologon(Password));
    }
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown.at(0).text, QStringLiteral("注册表操作失败 ！"));
    QVERIFY(g_output.contains(QStringLiteral("60-zorvane-bell-autologin.conf")));
    verifyNoPassword();
}

void TestLinuxSystemIntegration::eventSoundsOff()
{
    LinuxSystemIntegration desktop = integration();
    if (!desktop.supportsSilentSounds())
        QSKIP("the schema org.gnome.desktop.sound is not installed (gsettings-desktop-schemas)");
    desktop.silentsounds();
    const QString keyfile = m_config.filePath(QStringLiteral("glib-2.0/settings/keyfile"));
    const QByteArray text = readAll(keyfile);
    QVERIFY2(text.contains("[org/gnome/desktop/sound]\nevent-sounds=false\n"), text.constData());
    QCOMPARE(text.count('='), 1); // that key and no other
    GSettings *settings = g_settings_new("org.gnome.desktop.sound");
    QVERIFY(!g_settings_get_boolean(settings, "event-sounds"));
    g_object_unref(settings);
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLinuxSystemIntegration::eventSoundsWithoutSchema()
{
    LinuxSystemIntegration::Options options;
    options.soundSchema = QStringLiteral("org.example.no.such.schema");
    LinuxSystemIntegration desktop(&m_prompter, options);
    QVERIFY(!desktop.supportsSilentSounds());
    desktop.silentsounds();
    QVERIFY(m_prompter.shown.isEmpty());
    QCOMPARE(g_output, QString());
}

void TestLinuxSystemIntegration::loginUser()
{
    const QString user = integration().getloginuser();
    QVERIFY(!user.isEmpty());
    QCOMPARE(user, userName());
}

QTEST_GUILESS_MAIN(TestLinuxSystemIntegration)
#include "tst_linuxsystemintegration.moc"
