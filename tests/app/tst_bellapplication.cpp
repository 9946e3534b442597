#include "app/bellapplication.h"
#include "app/form1.h"
#include "app/meumform.h"
#include "common/appstate.h"

#include <QAction>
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

private:
    QTemporaryDir m_home;
    std::unique_ptr<BellApplication> m_running;
};

void TestBellApplication::initTestCase()
{
    qputenv("ZORVANE_AUTOANSWER", "ok"); // message boxes answered, not shown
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
    QWidget *error = form->registeredWindow(QStringLiteral("error"));
    QVERIFY(error);
    QCOMPARE(error->windowTitle(), QStringLiteral("系统日志"));
    QVERIFY(error->isVisible());

    form->minimiseToTray();
    form->restoreFromTray(); // closes the log window
    QVERIFY(!error->isVisible());
    form->menuForm()->entry(QStringLiteral("errora"))->trigger();
    QCOMPARE(form->registeredWindow(QStringLiteral("error")), error); // the same window again
    QVERIFY(error->isVisible());
}

QTEST_MAIN(TestBellApplication)
#include "tst_bellapplication.moc"
