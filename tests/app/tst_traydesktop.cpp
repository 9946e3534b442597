#include "app/form1.h"
#include "app/picturebox.h"
#include "app/tray.h"
#include "app/traymenuwindow.h"
#include "shellfixture.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

// The tray on a real X server (Xvfb) with a real tray host (trayer): the
// window hides into the tray, the icon comes and goes, clicks on it restore
// the window and open the menu.
namespace {

// Xvfb and trayer for the life of the test program; DISPLAY points at them.
class TrayDesktop
{
public:
    TrayDesktop()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (xvfb.isEmpty() || trayer.isEmpty()) {
            m_problem = "Xvfb or trayer is not installed";
            return;
        }
        // Should the test crash, the server and the tray host end with it.
        for (QProcess *process : {&m_server, &m_tray})
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -displayfd 1: the server picks a free display and prints its number.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty()) {
            m_problem = "Xvfb did not start";
            return;
        }
        qputenv("DISPLAY", ':' + number.trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // the X tray protocol, not a desktop's D-Bus one
        m_trayer = trayer;
    }

    // The desktop starts without a tray; this starts the tray host.
    bool startTrayHost()
    {
        m_tray.start(m_trayer,
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                      QStringLiteral("--height"), QStringLiteral("24")});
        return m_tray.waitForStarted();
    }

    ~TrayDesktop()
    {
        for (QProcess *process : {&m_tray, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
            }
        }
    }

    const char *problem() const { return m_problem; }

private:
    QProcess m_server;
    QProcess m_tray;
    QString m_trayer;
    const char *m_problem = nullptr;
};

TrayDesktop *g_desktop = nullptr;

// Qt's own tray icon window, embedded in the tray host.
QWidget *trayIconWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
            widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestTrayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutTrayHost();
    void trayHostStarts();
    void minimiseIntoTrayAndBack();
    void rightClickOpensMenu();
    void startHiddenShowsOnlyTheIcon();
    void exitRemovesTheIcon();
};

void TestTrayDesktop::initTestCase()
{
    if (g_desktop->problem())
        QSKIP(g_desktop->problem());
}

// No tray host: minimising keeps the window minimised rather than hiding it
// where nothing could bring it back, and a hidden start stays minimised too.
void TestTrayDesktop::withoutTrayHost()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!Tray::canHideWindows());
    Shell shell;
    shell.start();
    QVERIFY(QTest::qWaitForWindowExposed(shell.form.get()));
    QTest::mouseClick(shell.control(QStringLiteral("Image6")), Qt::LeftButton);
    QVERIFY(shell.form->isMinimized());
    QVERIFY(!shell.form->isHidden());
    QVERIFY(!shell.form->tray()->isInTray());
    QVERIFY(!trayIconWindow());

    Shell hidden("[cs]\r\nmin=1\r\n");
    hidden.start();
    QVERIFY(!hidden.form->isHidden());
    QVERIFY(hidden.form->isMinimized());
    QCOMPARE(hidden.form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  正在运行版本:2.0.3"));
}

void TestTrayDesktop::trayHostStarts()
{
    QVERIFY(g_desktop->startTrayHost());
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 15000);
    QVERIFY(Tray::canHideWindows());
}

void TestTrayDesktop::minimiseIntoTrayAndBack()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    QTest::mouseClick(shell.control(QStringLiteral("Image6")), Qt::LeftButton);
    QTRY_VERIFY(form->isHidden());
    QVERIFY(form->tray()->systemTrayIcon());
    QTRY_VERIFY(trayIconWindow());
    QCOMPARE(form->tray()->systemTrayIcon()->toolTip(),
             QStringLiteral("Zorvane音乐打铃系统  正在运行"));

    // Qt's tray window reports the click on the press; the icon goes at once.
    QTest::mousePress(trayIconWindow(), Qt::LeftButton);
    QTRY_VERIFY(form->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(!form->isMinimized());
    QVERIFY(!form->tray()->isInTray());
    QTRY_VERIFY(!trayIconWindow());

    // And again, minimised as a window manager would do it.
    form->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(form->isHidden());
    QTRY_VERIFY(trayIconWindow());
    form->menuForm()->entry(QStringLiteral("huana"))->trigger();
    QTRY_VERIFY(form->isVisible());
    QTRY_VERIFY(!trayIconWindow());
}

void TestTrayDesktop::rightClickOpensMenu()
{
    Shell shell;
    shell.start();
    Form1 *form = shell.form.get();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->minimiseToTray();
    QTRY_VERIFY(trayIconWindow());

    QTest::mousePress(trayIconWindow(), Qt::RightButton);
    QMenu *mnu = form->menuForm()->mnu();
    QTRY_VERIFY(mnu->isVisible());
    QVERIFY(form->isHidden()); // the menu opens without the window
    mnu->close();
}

void TestTrayDesktop::startHiddenShowsOnlyTheIcon()
{
    Shell shell("[cs]\r\nmin=1\r\n");
    shell.start();
    QTRY_VERIFY(trayIconWindow());
    QVERIFY(shell.form->isHidden());
    QCOMPARE(shell.form->tray()->systemTrayIcon()->toolTip(),
             QStringLiteral("Zorvane音乐打铃系统  正在运行版本:2.0.3"));
    QVERIFY(!shell.form->tray()->systemTrayIcon()->icon().isNull());
}

void TestTrayDesktop::exitRemovesTheIcon()
{
    Shell shell("[cs]\r\nmin=1\r\n");
    shell.start();
    QTRY_VERIFY(trayIconWindow());
    shell.prompter.answers.enqueue(Prompter::Answer::Yes);
    shell.form->menuForm()->entry(QStringLiteral("exitsoft"))->trigger();
    QCOMPARE(shell.prompter.shown.size(), 1);
    QTRY_VERIFY(!trayIconWindow());
}

int main(int argc, char *argv[])
{
    TrayDesktop desktop;
    g_desktop = &desktop;
    if (desktop.problem())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestTrayDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traydesktop.moc"
