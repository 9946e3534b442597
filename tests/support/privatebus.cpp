/*
 * Runs a dbus-daemon as a child process, reads its address from its standard output and points
 * mocks and scripts at it through their environment. A test asks missingTool() first, then
 * constructs the bus and checks isRunning() before startMock() or runPython(), since both use the
 * address. These calls block until the processes answer or a time limit passes.
 */
#include "privatebus.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

void endByPid(QProcess &process)
{
    // A process that is not running has PID 0, and kill() with 0 would signal the test's whole
    // process group.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(3000)) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(3000);
    }
}

} // namespace

QString PrivateBus::missingTool()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon");
    if (!QFileInfo::exists(Python))
        return Python;
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return QStringLiteral("python3-dbusmock");
    // Empty means that everything was found; otherwise the result names the first tool that was
    // not.
    return QString();
}

PrivateBus::PrivateBus()
{
    // --nofork keeps the daemon itself as the child, so its PID is the one endByPid() signals.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(10000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (auto &mock : m_mocks)
        endByPid(*mock);
    endByPid(m_daemon);
}

bool PrivateBus::startMock(const QString &name, const QStringList &arguments, QString *error)
{
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
    mock->setProcessEnvironment(environment);
    mock->setProcessChannelMode(QProcess::MergedChannels);
    // --session: on this bus even where the template would go to the system bus.
    mock->start(Python, QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                    QStringLiteral("--session")} +
                            arguments);
    QProcess *started = mock.get();
    // Stored before the wait, so a mock that fails to take its name is still ended by the
    // destructor. The pointer in started stays valid when the vector grows.
    m_mocks.push_back(std::move(mock));
    if (started->waitForStarted(5000) && waitForName(name))
        return true;
    if (error)
        *error = QString::fromUtf8(started->readAll());
    return false;
}

QByteArray PrivateBus::runPython(const QString &script)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    process.setProcessEnvironment(environment);
    process.start(Python, {QStringLiteral("-c"), script});
    if (!process.waitForFinished(15000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

bool PrivateBus::waitForName(const QString &name)
{
    // Both values go in by one arg() call: a D-Bus address may hold percent escapes, which a
    // second call could take for a placeholder.
    const QString script =
        QStringLiteral("import dbus; print(dbus.bus.BusConnection('%1').name_has_owner('%2'))")
            .arg(m_address, name);
    // Checked only between tries, and a try may itself take 15 s, so the whole wait can come near
    // 30 s.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (runPython(script).trimmed() == "True")
            return true;
        QThread::msleep(100);
    }
    return false;
}
