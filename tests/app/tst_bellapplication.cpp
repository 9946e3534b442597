#include "app/bellapplication.h"
#include "app/colsewwindow.h"
#include "app/form1.h"
#include "app/traymenuwindow.h"
#include "common/appstate.h"
#include "options/bellsetup.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"
#include "system/mastervolumecontrol.h"
#include "system/systemintegration.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The program as main() puts it together, with its real services.
class TestBellApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startsInItsFolder();
    void secondInstanceIsRefused();
    void trayLogEntryShowsTheLog();
    void endOfDayOpensOneCountdown();
    void settingsWindowFromPanelAndTray();
    void desktopSettingsAtStartup();

private:
    QTemporaryDir m_home;
    std::unique_ptr<BellApplication> m_running;
};

void TestBellApplication::initTestCase()
{
    qputenv("ZORVANE_AUTOANSWER", "ok");   // message boxes answered, not shown
    qputenv("ZORVANE_POWER_DRY_RUN", "1"); // a countdown that runs out never powers off
    m_running = std::make_unique<BellApplication>(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), m_home.path()});
    QVERIFY(m_running->start());
}

void TestBellApplication::startsInItsFolder()
{
    const AppState &state = *m_running->context().state;
    QCOMPARE(state.IniPath, m_home.filePath(QStringLiteral("bell.ini")));
    QCOMPARE(state.DataPath, m_home.filePath(QStringLiteral("data.dat")));
    QCOMPARE(state.VersionText, QStringLiteral("版本:2.0.3"));
    QCOMPARE(state.ExitMode, qint16(1));
    QVERIFY(m_running->mainWindow()->isVisible());
    QVERIFY(QFile::exists(state.IniPath));
}

void TestBellApplication::secondInstanceIsRefused()
{
    BellApplication second(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), m_home.path()});
    QVERIFY(!second.start());
    QVERIFY(!second.mainWindow());
    QVERIFY(m_running->mainWindow()->isVisible());
}

void TestBellApplication::trayLogEntryShowsTheLog()
{
    Form1 *form = m_running->mainWindow();
    form->menuForm()->entry(QStringLiteral("errora"))->trigger();
    QWidget *error = form->openWindows().errorLog.data();
    QVERIFY(error);
    QCOMPARE(error->windowTitle(), QStringLiteral("系统日志"));
    QVERIFY(error->isVisible());

    form->minimiseToTray();
    form->restoreFromTray(); // closes the log window
    QVERIFY(!error->isVisible());
    form->menuForm()->entry(QStringLiteral("errora"))->trigger();
    QCOMPARE(form->openWindows().errorLog.data(), error); // the same window again
    QVERIFY(error->isVisible());
}

// With the shutdown option on, a day without a plan ends at start-up and the
// countdown window opens; a later end of day shows the same window again, and
// its end closes the main window without a question.
void TestBellApplication::endOfDayOpensOneCountdown()
{
    QTemporaryDir home;
    IniFile(home.filePath(QStringLiteral("bell.ini")))
        .writeini(QStringLiteral("cs"), QStringLiteral("colsej"), QStringLiteral("1"));
    BellApplication bell(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), home.path()});
    QVERIFY(bell.start());
    ColsewWindow *countdown = bell.countdownWindow();
    QVERIFY(countdown);
    QCOMPARE(bell.mainWindow()->openWindows().countdown.data(), static_cast<QWidget *>(countdown));
    QVERIFY(countdown->isVisible());
    QCOMPARE(bell.context().state->ExitMode, qint16(8));

    countdown->reject(); // "取消"
    QVERIFY(!countdown->isVisible());
    QCOMPARE(bell.context().state->ExitMode, qint16(1));
    bell.scheduler()->loadtoday(0); // the day ends again
    QCOMPARE(bell.countdownWindow(), countdown);
    QVERIFY(countdown->isVisible());

    Q_EMIT countdown->closeMainWindowRequested();
    QVERIFY(!bell.mainWindow()->isVisible());
    QVERIFY(!countdown->isVisible());
}

// The panel opens the settings window modally, the tray modeless; restoring
// the main window from the tray closes a modeless one unsaved.
void TestBellApplication::settingsWindowFromPanelAndTray()
{
    Form1 *form = m_running->mainWindow();
    AppState &state = *m_running->context().state;
    const QString iniPath = state.IniPath;
    const auto iniBytes = [&iniPath] {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    form->findChild<QPushButton *>(QStringLiteral("Command18"))->click(); // 选项
    auto *options = qobject_cast<BellSetup *>(form->openWindows().setup.data());
    QVERIFY(options);
    QCOMPARE(options->windowTitle(), QStringLiteral("选项"));
    QCOMPARE(options->windowModality(), Qt::ApplicationModal);
    options->findChild<QPushButton *>(QStringLiteral("Command12"))->click();
    QTRY_VERIFY(!form->openWindows().setup.data());

    form->menuForm()->entry(QStringLiteral("setupa"))->trigger(); // the tray's 铃声设置
    auto *bells = qobject_cast<BellSetup *>(form->openWindows().setup.data());
    QVERIFY(bells);
    QCOMPARE(bells->windowTitle(), QStringLiteral("铃声设置"));
    QCOMPARE(bells->windowModality(), Qt::NonModal);
    QCOMPARE(state.ShutdownAfterPlan, qint16(0));
    const QByteArray before = iniBytes();
    bells->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("换名"));

    form->minimiseToTray();
    form->restoreFromTray();
    QTRY_VERIFY(!form->openWindows().setup.data());
    QCOMPARE(iniBytes(), before);
}

// auto=1 renews the autostart entry, pointing at this program and its folder;
// csound=1 switches the desktop's event sounds off. Both in a temporary
// XDG_CONFIG_HOME (GSettings in a key file there).
void TestBellApplication::desktopSettingsAtStartup()
{
    QTemporaryDir config;
    QTemporaryDir home;
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configBefore); });
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    IniFile ini(home.filePath(QStringLiteral("bell.ini")));
    ini.writeini(QStringLiteral("cs"), QStringLiteral("auto"), QStringLiteral("1"));
    ini.writeini(QStringLiteral("cs"), QStringLiteral("csound"), QStringLiteral("1"));

    BellApplication bell(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), home.path()});
    QVERIFY(bell.start());
    SystemIntegration *integration = bell.context().integration;
    QVERIFY(integration);

    QFile entry(config.filePath(QStringLiteral("autostart/bell.desktop")));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString exec = QStringLiteral("Exec=\"%1\" \"--home\" \"%2\"\n")
                             .arg(QCoreApplication::applicationFilePath(), home.path());
    QVERIFY2(QString::fromUtf8(entry.readAll()).contains(exec), qPrintable(exec));

    if (integration->supportsSilentSounds()) {
        QFile keyfile(config.filePath(QStringLiteral("glib-2.0/settings/keyfile")));
        QVERIFY(keyfile.open(QIODevice::ReadOnly));
        QVERIFY(keyfile.readAll().contains("[org/gnome/desktop/sound]\nevent-sounds=false\n"));
    }
    // volumecon is not 1: the master volume stays disabled.
    QCOMPARE(bell.masterVolume()->state(), int(MasterVolumeControl::Disabled));
}

QTEST_MAIN(TestBellApplication)
#include "tst_bellapplication.moc"
