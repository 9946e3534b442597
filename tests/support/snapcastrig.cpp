/*
 * Runs a snapserver and one snapclient per sink as child processes, with their configuration, pipe
 * and logs in a temporary folder. Starting goes strictly in order: the server must have made its
 * pipe before the first client is launched, and each client must report a time measurement in its
 * log before the next one. The first failure stops the sequence and leaves its reason in m_error,
 * while processes already launched stay in m_processes until the destructor ends them.
 */
#include "snapcastrig.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

constexpr int StartMs = 10000;

bool logSays(const QString &log, const QByteArray &text)
{
    // A log that can't be opened yet counts as not containing the text, so a caller that polls
    // simply tries again.
    QFile file(log);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

} // namespace

SnapcastRig::~SnapcastRig()
{
    // The server was launched first, so walking backwards ends the clients before it.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess &process = **it;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        // A process that ignores the polite request for 3 seconds is killed, so that none outlives
        // the test.
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

bool SnapcastRig::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("snapserver")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("snapclient")).isEmpty();
}

QString SnapcastRig::zoneOutput() const
{
    return QStringLiteral("snapcast:%1,%2")
        .arg(m_dir.filePath(QStringLiteral("bells.fifo")))
        .arg(BufferMs);
}

QProcess *SnapcastRig::launch(const QString &program, const QStringList &arguments,
                              const QString &log)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(m_dir.filePath(log));
    process->start(program, arguments);
    QProcess *started = process.get();
    // Stored before the wait, so the destructor owns the process even when it fails to start; the
    // raw pointer stays valid because the vector holds pointers, not processes.
    m_processes.push_back(std::move(process));
    if (!started->waitForStarted(5000)) {
        m_error = program + QStringLiteral(" did not start: ") + started->errorString();
        return nullptr;
    }
    return started;
}

// Its own configuration: only the bells' pipe, on ports of this process.
bool SnapcastRig::start(const QStringList &sinks)
{
    // Gives ports 20000 to 39999: PID 45678 leaves 5678 and so uses 25678. Test processes running
    // side by side then seldom meet on one port.
    m_port = 20000 + int(::getpid() % 20000);
    const QString fifo = m_dir.filePath(QStringLiteral("bells.fifo"));
    QFile config(m_dir.filePath(QStringLiteral("snapserver.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write ") + config.fileName();
        return false;
    }
    config.write(
        QStringLiteral("[server]\ndatadir = %1\n[http]\nenabled = false\n[tcp]\n"
                       "enabled = false\n[stream]\nbind_to_address = 127.0.0.1\n"
                       "port = %2\nbuffer = %3\nsource = pipe://%4?name=bells&mode=create\n"
                       "[logging]\nsink = stdout\n")
            .arg(m_dir.path())
            .arg(m_port)
            .arg(BufferMs)
            .arg(fifo)
            .toUtf8());
    // Closing flushes the text to disk, which must happen before the server reads it.
    config.close();
    if (!launch(QStringLiteral("snapserver"), {QStringLiteral("-c"), config.fileName()},
                QStringLiteral("server.log")))
        return false;
    // The server creates the pipe itself (mode=create), so its appearance shows that the
    // configuration was read and the stream set up.
    if (!QTest::qWaitFor([&fifo] { return QFile::exists(fifo); }, StartMs)) {
        m_error = QStringLiteral("snapserver made no pipe");
        return false;
    }
    for (const QString &sink : sinks) {
        if (!startClient(sink))
            return false;
    }
    return true;
}

bool SnapcastRig::startClient(const QString &sink)
{
    const QString log = sink + QStringLiteral(".log");
    // The host ID joins sink and PID because all clients run on one machine and the server would
    // otherwise see them as the same client.
    if (!launch(QStringLiteral("snapclient"),
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(m_port), QStringLiteral("--player"), QStringLiteral("pulse"),
                 QStringLiteral("-s"), sink, QStringLiteral("--hostID"),
                 sink + QLatin1Char('-') + QString::number(::getpid()), QStringLiteral("--logsink"),
                 QStringLiteral("stdout")},
                log))
        return false;
    // Connected once it has measured its time against the server's.
    const QString path = m_dir.filePath(log);
    if (!QTest::qWaitFor([&path] { return logSays(path, "diff to server"); }, StartMs)) {
        m_error = QStringLiteral("snapclient for %1 did not connect").arg(sink);
        return false;
    }
    return true;
}
