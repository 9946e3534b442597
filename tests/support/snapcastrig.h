#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A Snapcast server and its clients on 127.0.0.1 for a test or a benchmark:
// the server reads the bells from a pipe of its own (48000:16:2) on ports of
// this process, each client plays into the PulseAudio sink it is given. Every
// process is started here and ended by its PID, clients first.
class SnapcastRig final
{
public:
    static constexpr int BufferMs = 1000; // the server's buffer: the zone's latency

    SnapcastRig() = default;
    ~SnapcastRig();
    SnapcastRig(const SnapcastRig &) = delete;
    SnapcastRig &operator=(const SnapcastRig &) = delete;

    // Whether snapserver and snapclient are installed.
    static bool available();
    // The server, then a client per sink, each connected and in time with
    // the server. False with errorString() when one did not come up.
    bool start(const QStringList &sinks);
    QString errorString() const { return m_error; }
    // The zone's output in our settings: "snapcast:PIPE,LATENCY".
    QString zoneOutput() const;
    QString fifo() const { return m_dir.filePath(QStringLiteral("bells.fifo")); }

private:
    QProcess *launch(const QString &program, const QStringList &arguments, const QString &log);
    bool startClient(const QString &sink);

    QTemporaryDir m_dir;
    int m_port = 0;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QString m_error;
};
