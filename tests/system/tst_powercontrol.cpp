/*
 * Drives PowerControl implementations and checks what a caller gets back: a bool from poweroff()
 * and reboot(), a line on the error stream, or a refusal text. The logind tests open a named D-Bus
 * connection, hand it to LogindPowerControl together with a stream, and drop the name again at the
 * end. The dry-run tests need no bus and look at the output stream or at the type that
 * createPowerControl() picks. Stream output goes to a temporary file, which contents() reads back.
 */
#include "privatebus.h"
#include "system/dryrunpowercontrol.h"
#include "system/logindpowercontrol.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

// These tests hand the logind power control an explicit bus: a bogus address
// or a private message bus that has no logind. They never touch the system
// bus, so the machine running them is never switched off.
namespace {

// Lets unique_ptr own a C stream. A null pointer never reaches the deleter, and a file from
// std::tmpfile() is deleted when it is closed.
struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using TempFile = std::unique_ptr<std::FILE, FileCloser>;

QString contents(std::FILE *file)
{
    // The code under test has just written to this same stream, and C wants a flush or a
    // reposition before reading follows writing.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[512];
    // Ends at the first read of zero bytes. A text of 600 bytes arrives as 512 and then 88.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

} // namespace

class TestPowerControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unreachableBusIsReportedAsRefusal()
    {
        // A failed connect still gives an object, only one that is not connected, so it can be
        // passed on like a working one.
        const QDBusConnection bus = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/zorvane-no-bus"), QStringLiteral("nobus"));
        QVERIFY(!bus.isConnected());
        TempFile errors(std::tmpfile());
        LogindPowerControl power(bus, errors.get());

        QVERIFY(!power.poweroff());
        QVERIFY(!power.reboot());
        // Both refusals land in one stream, PowerOff first, so the checks look for text anywhere
        // in it.
        const QString text = contents(errors.get());
        QVERIFY2(
            text.contains(QStringLiteral("zorvane-bell: PowerOff refused: no D-Bus connection")),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("zorvane-bell: Reboot refused")), qPrintable(text));
        // Connection names are process-wide: a name left registered would be handed out again by a
        // later connectToBus().
        QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
    }

    void busWithoutLogindIsReportedAsRefusal()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        QProcess bus;
        // With --nofork the daemon stays this QProcess's child, so kill() reaches it;
        // --print-address=1 writes its address to standard output, which is read below.
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY(bus.waitForStarted());
        QVERIFY(bus.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY2(address.startsWith(QStringLiteral("unix:")), qPrintable(address));

        {
            // The inner scope destroys the power control and this connection object before the
            // name is dropped and the daemon is killed.
            const QDBusConnection connection =
                QDBusConnection::connectToBus(address, QStringLiteral("private"));
            QVERIFY(connection.isConnected());
            TempFile errors(std::tmpfile());
            LogindPowerControl power(connection, errors.get());
            QVERIFY(!power.poweroff());
            const QString text = contents(errors.get());
            // The bus itself answers ServiceUnknown when nobody owns the requested name.
            QVERIFY2(
                text.startsWith(QStringLiteral(
                    "zorvane-bell: PowerOff refused: org.freedesktop.DBus.Error.ServiceUnknown")),
                qPrintable(text));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("private"));
        bus.kill();
        bus.waitForFinished();
    }

    // logind's answer to CanPowerOff / CanReboot, from a mock logind on a
    // private bus, in the words the operator reads.
    void logindAnswerBecomesRefusal_data()
    {
        QTest::addColumn<QString>("answer");
        // An empty refusal means the action is allowed.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("allowed") << "yes"
                                 << "";
        QTest::newRow("password needed") << "challenge"
                                         << "系统要求输入管理员密码（polkit），无人值守时无法完成";
        QTest::newRow("not allowed") << "no"
                                     << "系统不允许本用户执行此操作（polkit）";
        QTest::newRow("not supported") << "na"
                                       << "本机不支持此操作";
    }

    void logindAnswerBecomesRefusal()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        if (const QString missing = PrivateBus::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QString error;
        // arg() replaces both %1 marks, so "challenge" becomes the answer for power-off and reboot
        // alike.
        const QString parameters =
            QStringLiteral(R"({"CanPowerOff": "%1", "CanReboot": "%1"})").arg(answer);
        QVERIFY2(bus.startMock(QStringLiteral("org.freedesktop.login1"),
                               {QStringLiteral("--template"), QStringLiteral("logind"),
                                QStringLiteral("-p"), parameters},
                               &error),
                 qPrintable(error));
        {
            const QDBusConnection connection =
                QDBusConnection::connectToBus(bus.address(), QStringLiteral("mocked"));
            QVERIFY(connection.isConnected());
            TempFile errors(std::tmpfile());
            LogindPowerControl power(connection, errors.get());
            QCOMPARE(power.refusal(PowerControl::Action::PowerOff).logged(), refusal);
            QCOMPARE(power.refusal(PowerControl::Action::Reboot).logged(), refusal);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("mocked"));
    }

    void refusalWithoutLogindNamesTheBus()
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/zorvane-no-bus"), QStringLiteral("nobus2"));
        // Only the returned refusal matters here, so the stream can be plain stderr.
        LogindPowerControl power(bus, stderr);
        QVERIFY(power.refusal(PowerControl::Action::PowerOff)
                    .logged()
                    .startsWith(QStringLiteral("无法连接系统总线")));
        QDBusConnection::disconnectFromBus(QStringLiteral("nobus2"));
    }

    void dryRunTouchesNothingAndSaysWhat()
    {
        TempFile output(std::tmpfile());
        DryRunPowerControl power(output.get());
        QVERIFY(power.poweroff());
        QVERIFY(power.reboot());
        // An exact comparison also proves the order and that nothing else was written.
        QCOMPARE(
            contents(output.get()),
            QStringLiteral("zorvane-bell: dry run: poweroff\nzorvane-bell: dry run: reboot\n"));
    }

    void dryRunIsChosenByTheEnvironment()
    {
        // The variable is read anew by createPowerControl(): "1" gives a dry run that allows,
        // "refuse" one that refuses.
        qputenv("ZORVANE_POWER_DRY_RUN", "1");
        QVERIFY(dynamic_cast<DryRunPowerControl *>(createPowerControl().get()));
        QVERIFY(createPowerControl()->refusal(PowerControl::Action::PowerOff).isEmpty());
        qputenv("ZORVANE_POWER_DRY_RUN", "refuse");
        QVERIFY(!createPowerControl()->refusal(PowerControl::Action::Reboot).isEmpty());
        // The environment belongs to the whole process, so the variable must go before the logind
        // choice is checked.
        qunsetenv("ZORVANE_POWER_DRY_RUN");
        QVERIFY(dynamic_cast<LogindPowerControl *>(createPowerControl().get()));
    }
};

QTEST_GUILESS_MAIN(TestPowerControl)
#include "tst_powercontrol.moc"
